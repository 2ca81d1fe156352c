// Application-frame benchmarks, headless on the harness's virtual clock:
//  - starting the letter-by-letter reveal of a 200-letter story text on a fresh label (the label
//    laid out, its letter nodes made, one action chain each, the previous step's label removed)
//    — what a talk step costs on the tap that shows it;
//  - one frame of that reveal while its letters fade in;
//  - the name substitution over a 20 KB story text with about 160 occurrences of the default
//    name;
//  - a talk step of 20,000 to 160,000 letters from showing to leaving: laying the text out in the
//    text box, starting its reveal, the tap that shows it whole, and taking it off the stage
//    (the time should grow in proportion to the letters).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/harness/harness.h"
#include "engine/render/label.h"
#include "engine/resources/resource_files.h"
#include "engine/services/persistent_store.h"
#include "game/base/Utils.h"

namespace {

const std::string kSentence =
    "窓の外では雨が降り続いていた。ヒカルは携帯の画面を見つめたまま、返事を待っている。";

std::string storyText(int letters) {
    std::u32string sentence = U"窓の外では雨が降り続いていた。ヒカルは携帯の画面を見つめたまま。";
    std::u32string text;
    while (static_cast<int>(text.size()) < letters) text += sentence;
    text.resize(letters);
    std::string out;
    for (char32_t c : text) {  // UTF-8 of BMP code points
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A store in a temporary folder (the text speed is read from it), fonts from the system.
struct Setup {
    Setup() {
        std::string templ = (std::filesystem::temp_directory_path() / "hb_bench_XXXXXX").string();
        if (mkdtemp(templ.data()) != nullptr) dir = templ;
        engine::PersistentStore::instance().open((dir / "store.sqlite3").string());
        engine::ResourceFiles::instance().setRoot("/");
        engine::ResourceFiles::instance().setSearchPaths({"/usr/share/fonts/opentype/noto"});
    }
    ~Setup() {
        engine::PersistentStore::instance().close();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

void BM_StartReveal200Letters(benchmark::State& state) {
    Setup setup;
    engine::Harness harness;
    const std::string text = storyText(200);
    engine::Label* previous = nullptr;
    for (auto _ : state) {
        engine::Label* label = engine::Label::create(text, "NotoSansCJK-Regular.ttc", 30, 690);
        harness.scene()->addChild(label);
        Utils::getInstance().runActionText(label, [] {});
        if (previous) previous->removeFromParent();
        previous = label;
        state.PauseTiming();
        harness.advanceFrames(1);  // the frame ends: what was removed is released
        state.ResumeTiming();
    }
    Utils::getInstance().stopActionText();
}
BENCHMARK(BM_StartReveal200Letters);

void BM_RevealFrame200Letters(benchmark::State& state) {
    Setup setup;
    engine::Harness harness;
    engine::Label* label =
        engine::Label::create(storyText(200), "NotoSansCJK-Regular.ttc", 30, 690);
    harness.scene()->addChild(label);
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 240 == 0) {  // restart well before the 8 s reveal ends
            state.PauseTiming();
            Utils::getInstance().runActionText(label, [] {});
            state.ResumeTiming();
        }
        harness.advanceFrames(1);
    }
    Utils::getInstance().stopActionText();
}
BENCHMARK(BM_RevealFrame200Letters);

// Latin letters without a single break point: the line breaker must cut the run itself.
std::string latinRun(int letters) {
    std::string text;
    text.reserve(static_cast<size_t>(letters));
    for (int i = 0; i < letters; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

void BM_LongTalkTextShownAndLeft(benchmark::State& state) {
    Setup setup;
    engine::Harness harness;
    const std::string text = latinRun(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::Label* label = engine::Label::create(text, "NotoSansCJK-Regular.ttc", 30, 620);
        harness.scene()->addChild(label);
        Utils::getInstance().runActionText(label, [] {});
        harness.advanceFrames(1);
        Utils::getInstance().stopActionText();  // the tap that shows it whole
        harness.advanceFrames(1);
        label->removeFromParent(true);  // the next step takes the text away
        harness.advanceFrames(1);
    }
    state.SetComplexityN(state.range(0));
    state.counters["letters"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LongTalkTextShownAndLeft)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ReplaceNameIn20KB(benchmark::State& state) {
    std::string text;
    while (text.size() < 20000) text += kSentence;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Utils::replaceAllInString(text, "ヒカル", "アキラ"));
    }
}
BENCHMARK(BM_ReplaceNameIn20KB);

}  // namespace
