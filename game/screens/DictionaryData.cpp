// The dictionary file, read once into a map, and the record of one term.
#include "game/screens/DictionaryData.h"

#include "game/state/PersistentKeys.h"
#include "game/storydata/CsvParser.h"

// Loads the dictionary file into a map, fills a `DictionaryData` record from it, and splits the
// stored list of unlocked terms. A caller with many terms reads the table once and passes it to
// each `parseDataFromCSV` call; without one, each call for a non-empty term reads the file again.
DictionaryExplanations DictionaryExplanations::read() {
    DictionaryExplanations table;
    CsvParser parser(",");
    if (!parser.openFile(kFile, "\n")) return table;
    const auto rows = static_cast<uint32_t>(parser.rowCount());
    // Starts at 1 to skip the header row.
    for (uint32_t row = 1; row < rows; ++row) {
        // The first row of a term counts, as a search from the top would find it.
        table.byTerm_.try_emplace(std::string(parser.getData(row, 0)),
                                  std::string(parser.getData(row, 1)));
    }
    return table;
}

const std::string* DictionaryExplanations::find(const std::string& term) const {
    auto found = byTerm_.find(term);
    // The pointer leads into the map, so it must not outlive the table.
    return found == byTerm_.end() ? nullptr : &found->second;
}

DictionaryData* DictionaryData::create() {
    return engine::createAutoreleased<DictionaryData>();
}

void DictionaryData::parseDataFromCSV(const std::string& term,
                                      const DictionaryExplanations* table) {
    if (term.empty()) {
        dictionaryWord_.clear();
        dictionaryExplanation_.clear();
        return;
    }
    // Declared outside the `if` so that `table` still points to a living object at the lookup
    // below.
    DictionaryExplanations ownTable;
    if (table == nullptr) {
        ownTable = DictionaryExplanations::read();
        table = &ownTable;
    }
    if (const std::string* explanation = table->find(term)) {
        dictionaryWord_ = term;
        dictionaryExplanation_ = *explanation;
    }
}

std::vector<std::string> splitDictionaryList(const std::string& list) {
    std::vector<std::string> terms;
    const std::string_view separator = persistent_keys::kDictionarySeparator;
    size_t start = 0;
    // With "_" as separator, "b_a_" gives "b" and "a"; "b_a" gives only "b", and "__" gives two
    // empty terms.
    for (size_t end; (end = list.find(separator, start)) != std::string::npos;
         start = end + separator.size()) {
        terms.push_back(list.substr(start, end - start));
    }
    return terms;
}
