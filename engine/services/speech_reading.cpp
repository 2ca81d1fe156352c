// Kana readings through MeCab: one model, loaded on first use and kept, shared by every caller
// (MeCab's model and taggers are safe across threads; each call parses in a lattice of its own).
#include "engine/services/speech_reading.h"

#include <mecab.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Where Debian puts the dictionaries: the one chosen for the machine (an alternative), then the
// UTF-8 build of IPAdic itself, in case the chosen one is in another character set.
constexpr const char* kDictionaryFolders[] = {
    "/var/lib/mecab/dic/debian",
    "/var/lib/mecab/dic/ipadic-utf8",
};

// In IPAdic's feature list (part of speech, three sub-parts, conjugation type and form, base
// form, reading, pronunciation) the pronunciation is the ninth: it says は as ワ where it is the
// particle, and long vowels with ー, as they are heard.
constexpr size_t kPronunciationField = 8;

struct Analyser {
    std::unique_ptr<MeCab::Model> model;
    std::unique_ptr<MeCab::Tagger> tagger;
    std::string error;
};

bool isUtf8(const char* charset) {
    const std::string_view name = charset == nullptr ? "" : charset;
    return name == "utf8" || name == "UTF-8" || name == "utf-8" || name == "UTF8";
}

Analyser loadAnalyser() {
    Analyser analyser;
    std::string reasons;
    for (const char* folder : kDictionaryFolders) {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::path(folder) / "sys.dic", ec)) continue;
        // The arguments as a list, so the folder is never split or read as options.
        std::string program = "mecab", dictionaryOption = "-d", path = folder;
        char* argv[] = {program.data(), dictionaryOption.data(), path.data()};
        std::unique_ptr<MeCab::Model> model(MeCab::createModel(3, argv));
        if (!model) {
            reasons += std::string(folder) + ": " + MeCab::getLastError() + "; ";
            continue;
        }
        const MeCab::DictionaryInfo* info = model->dictionary_info();
        if (info == nullptr || !isUtf8(info->charset)) {
            reasons += std::string(folder) + ": not a UTF-8 dictionary; ";
            continue;
        }
        analyser.tagger.reset(model->createTagger());
        if (!analyser.tagger) continue;
        analyser.model = std::move(model);
        return analyser;
    }
    analyser.error = "no Japanese readings (MeCab with a UTF-8 dictionary, mecab-ipadic-utf8, "
                     "could not be loaded" +
                     (reasons.empty() ? std::string(")")
                                      : ": " + reasons.substr(0, reasons.size() - 2) + ")");
    return analyser;
}

const Analyser& analyser() {
    static const Analyser loaded = loadAnalyser();
    return loaded;
}

// The comma-separated field `index` of a feature list, or empty.
std::string_view featureField(std::string_view features, size_t index) {
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        const size_t comma = features.find(',', start);
        if (comma == std::string_view::npos) return {};
        start = comma + 1;
    }
    return features.substr(start, features.find(',', start) - start);
}

// What a word is said as: its pronunciation when the dictionary gives one, else as written.
std::string_view spokenForm(const MeCab::Node& node) {
    const std::string_view surface(node.surface, node.length);
    if (node.stat != MECAB_NOR_NODE || node.feature == nullptr) return surface;
    const std::string_view pronunciation = featureField(node.feature, kPronunciationField);
    if (pronunciation.empty() || pronunciation == "*") return surface;
    return pronunciation;
}

}  // namespace

bool isJapaneseLanguage(const std::string& language) {
    return language == "ja" || language.rfind("ja-", 0) == 0 || language.rfind("ja_", 0) == 0;
}

std::string japaneseReading(const std::string& text, std::string* error) {
    const Analyser& loaded = analyser();
    if (!loaded.model) {
        if (error != nullptr) *error = loaded.error;
        return text;
    }
    if (text.empty()) return text;
    std::unique_ptr<MeCab::Lattice> lattice(loaded.model->createLattice());
    lattice->set_sentence(text.c_str(), text.size());
    if (!loaded.tagger->parse(lattice.get())) {
        if (error != nullptr) *error = std::string("MeCab could not read a text: ") + lattice->what();
        return text;
    }
    std::string reading;
    reading.reserve(text.size() * 2);
    for (const MeCab::Node* node = lattice->bos_node(); node != nullptr; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
        // rlength counts the white space before the word, which MeCab skips: kept as it was.
        const size_t spaceBefore = node->rlength - node->length;
        if (spaceBefore > 0) reading.append(node->surface - spaceBefore, spaceBefore);
        reading.append(spokenForm(*node));
    }
    return reading;
}

}  // namespace engine
