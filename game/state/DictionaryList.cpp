// Whole-term reading of the stored dictionary list.
#include "game/state/DictionaryList.h"

#include <string>

#include "game/state/PersistentKeys.h"

namespace {
constexpr std::string_view kSeparator = persistent_keys::kDictionarySeparator;
}  // namespace

bool dictionaryListHasTerm(std::string_view list, std::string_view term) {
    if (term.empty()) return false;
    // Every stored term stands between two separators once the list is led by one.
    std::string framedList(kSeparator);
    framedList += list;
    std::string framedTerm(kSeparator);
    framedTerm += term;
    framedTerm += kSeparator;
    return framedList.find(framedTerm) != std::string::npos;
}

int dictionaryTermCount(std::string_view list) {
    int count = 0;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(kSeparator, start);
        if (end == std::string_view::npos) end = list.size();
        if (end > start) ++count;
        start = end + kSeparator.size();
    }
    return count;
}
