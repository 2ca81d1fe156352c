// CellArray: the growable array of 32-bit cell ends behind a CSV table. Unlike a vector it can
// hand out spare room for a whole block of cells at once, and large arrays ask the system for
// huge pages, which spares a large table tens of thousands of page faults.
#pragma once

#include <cstddef>
#include <cstdint>

class CellArray {
  public:
    CellArray() = default;
    CellArray(const CellArray&) = delete;
    CellArray& operator=(const CellArray&) = delete;
    ~CellArray();

    size_t size() const { return size_; }
    uint32_t operator[](size_t i) const { return data_[i]; }

    // Makes room for at least `count` more cells without further allocation.
    void reserveMore(size_t count) {
        if (capacity_ - size_ < count) grow(size_ + count);
    }
    // Appends within the room made by reserveMore.
    void pushReserved(uint32_t value) { data_[size_++] = value; }
    void push(uint32_t value) {
        reserveMore(1);
        pushReserved(value);
    }

  private:
    void grow(size_t least);

    uint32_t* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};
