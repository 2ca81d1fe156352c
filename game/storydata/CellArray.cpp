// CellArray: allocation, with huge pages for large arrays where the system offers them.
#include "game/storydata/CellArray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

uint32_t* allocateCells(size_t count) {
    size_t bytes = count * sizeof(uint32_t);
    if (bytes >= 2 * kHugePage) {
        bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* p = std::aligned_alloc(kHugePage, bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (p) madvise(p, bytes, MADV_HUGEPAGE);  // advice only: failure changes nothing
#endif
        return static_cast<uint32_t*>(p);
    }
    return static_cast<uint32_t*>(std::malloc(std::max<size_t>(bytes, 1)));
}

}  // namespace

CellArray::~CellArray() {
    std::free(data_);
}

void CellArray::grow(size_t least) {
    size_t capacity = std::max({least, capacity_ * 2, size_t{64}});
    uint32_t* data = allocateCells(capacity);
    if (!data) throw std::bad_alloc();  // as a vector would, out of memory is not survivable
    if (size_) std::memcpy(data, data_, size_ * sizeof(uint32_t));
    std::free(data_);
    data_ = data;
    capacity_ = capacity;
}
