// Reading the stored list of unlocked dictionary terms: the terms, newest first, each followed
// by the separator "_".
#pragma once

#include <string_view>

// Whether `term` stands in the list as a whole term ("犯人" is not in "真犯人_").
bool dictionaryListHasTerm(std::string_view list, std::string_view term);
// The number of terms in the list.
int dictionaryTermCount(std::string_view list);
