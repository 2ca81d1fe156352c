// DictionaryData: one term of the term dictionary and its explanation, from "dictionary.csv"
// (a header row, then one term a row: the term in column 0, its explanation in column 1; terms
// are looked up by exact text, the first row of a term counting).
//
// DictionaryExplanations is that file read once into a map, so that a window of many terms reads
// the file once instead of once per term.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/node.h"

class DictionaryExplanations {
  public:
    static constexpr const char* kFile = "dictionary.csv";

    // Reads the file; a missing file gives an empty table.
    static DictionaryExplanations read();
    // The term's explanation, or null when the file has no such term.
    const std::string* find(const std::string& term) const;
    size_t size() const { return byTerm_.size(); }

  private:
    std::unordered_map<std::string, std::string> byTerm_;
};

class DictionaryData : public engine::Node {
  public:
    static DictionaryData* create();
    bool init() { return engine::Node::init(); }

    // An empty term clears both fields. Otherwise, when the table (read from the file when none
    // is given) has the term, both fields take its row; when it has not, they keep their values.
    void parseDataFromCSV(const std::string& term, const DictionaryExplanations* table = nullptr);

    virtual std::string getDictionaryWord() const { return dictionaryWord_; }
    virtual void setDictionaryWord(const std::string& word) { dictionaryWord_ = word; }
    virtual std::string getDictionaryExplanation() const { return dictionaryExplanation_; }
    virtual void setDictionaryExplanation(const std::string& text) {
        dictionaryExplanation_ = text;
    }

    std::string typeName() const override { return "DictionaryData"; }

  private:
    std::string dictionaryWord_;
    std::string dictionaryExplanation_;
};

// The unlocked terms of the stored list ("newest_" "older_" ...), newest first: the text before
// each "_" is a term; a last piece without "_" after it is not one.
std::vector<std::string> splitDictionaryList(const std::string& list);
