// Timeline benchmarks: building the timeline of 1,000 posts read from a generated timeline file
// (the file read and parsed, every post's labels laid out and its pictures made, the list filled),
// as the story player does when a timeline step opens it; and one headless frame at 750x1334 of
// that timeline inside the phone frame while its list glides (input, updates, drawing), with the
// first frame, which fills the glyph atlas, left out.
//
//   cmake --build build/bench --target bench_timeline &&
//   SDL_VIDEODRIVER=dummy build/bench/bench/bench_timeline
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/counted.h"
#include "engine/core/stage.h"
#include "engine/harness/harness.h"
#include "engine/render/offscreen_canvas.h"
#include "engine/resources/resource_files.h"
#include "engine/services/device.h"
#include "engine/services/persistent_store.h"
#include "engine/widgets/list_area.h"
#include "game/app/BackgroundLayer.h"
#include "game/base/Utils.h"
#include "game/phone/Layer_ListTwitterTweet.h"
#include "game/state/GameController.h"

namespace {

const std::string kPack = HB_DEFAULT_CONTENT_DIR;
constexpr int kPosts = 1000;

const char* const kAccounts[][3] = {
    {"avatar_tw_news", "学園ニュース速報", "gakuen_news"},
    {"avatar_tw_fan", "オカルト研究会", "occult_club"},
    {"avatar_sayaka", "さやか＠新聞部", "sayaka_press"},
    {"", "匿名さん", "nanashi"},
    {"avatar_natsumi", "なつみ", "natsumi_0407"},
    {"avatar_yuri", "ゆり", "yuri_hanabi"},
};
const char* const kTexts[] = {
    "【速報】後夜祭の夜に旧校舎の鐘が鳴ったとの目撃情報。",
    "七不思議その三「鐘が鳴った夜に消えた生徒」。十年前と同じだ……",
    "取材中です。情報をお持ちの方はDMください。",
    "ヒカルって子が何か知ってるらしいよ",
    "時計塔の上から見る夜明けは、きっときれい。また明日、同じ場所で会おうね。",
    "なつみ、今どこにいるの？　返事して。みんな心配してる。",
};

std::filesystem::path makeFolder() {
    std::string folder =
        (std::filesystem::temp_directory_path() / "hb_bench_timeline_XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return {};
    return folder;
}

// 1,000 posts shaped like the demo's: six accounts, texts of one to three lines, a picture on
// every fifth post, counters written, empty or not numbers.
void writePosts(const std::filesystem::path& folder) {
    std::ofstream out(folder / "twitter_data.csv", std::ios::binary);
    out << "id,avatar,name,handle,text,day,image,comments,retweets,likes\n";
    for (int i = 1; i <= kPosts; ++i) {
        const auto& account = kAccounts[i % 6];
        out << i << ',' << account[0] << ',' << account[1] << ',' << account[2] << ','
            << kTexts[(i * 7) % 6] << "（" << i << "）," << (i % 28 + 1) << "月" << (i % 30 + 1)
            << "日," << (i % 5 == 0 ? (i % 2 ? "img_tw_tower" : "img_tw_dawn") : "") << ','
            << (i % 3 ? std::to_string(i % 40) : "") << ',' << (i % 4 ? std::to_string(i % 90) : "")
            << ',' << (i % 7 ? std::to_string(i * 3 % 1000) : "1.2万") << '\n';
    }
}

// The game's resource set-up, the story player's sheets and a headless stage with the phone frame.
struct TimelineScene {
    std::filesystem::path folder = makeFolder();
    engine::Harness harness;
    std::unique_ptr<engine::OffscreenCanvas> canvas;
    engine::Node* holder = nullptr;

    TimelineScene() {
        writePosts(folder);
        engine::PersistentStore::instance().open((folder / "store.sqlite3").string());
        auto& files = engine::ResourceFiles::instance();
        files.setRoot("/");
        files.setSearchPaths({folder.string(), kPack + "/res", kPack + "/fonts", kPack});
        engine::Device::instance().setHeadless(true);
        for (const char* sheet : {"novel_common_0001.plist", "novel_common_0002.plist",
                                  "novel_fake_0001.plist", "novel_fake_0002.plist",
                                  "novel_fake_0003.plist", "novel_fake_0004.plist"}) {
            Utils::loadUpSpriteFrameCached(sheet);
        }
        engine::Node* root = engine::Node::create();
        harness.runScene(root);
        if (BackgroundLayer* frame = BackgroundLayer::create()) root->addChild(frame, 0);
        holder = engine::Node::create();
        root->addChild(holder, 3);
        harness.advanceFrames(1);
    }
    ~TimelineScene() {
        harness.stage().setCanvas(nullptr);
        engine::PersistentStore::instance().close();
        std::filesystem::remove_all(folder);
    }
};

void BM_TimelineBuild1000Posts(benchmark::State& state) {
    TimelineScene s;
    for (auto _ : state) {
        Layer_ListTwitterTweet* timeline =
            Layer_ListTwitterTweet::create(ActionId::OpenTimeline, 1, kPosts);
        benchmark::DoNotOptimize(timeline);
        state.PauseTiming();
        engine::ReleasePool::current().drain();  // the layer and its posts go
        state.ResumeTiming();
    }
    state.counters["posts"] = kPosts;
}
BENCHMARK(BM_TimelineBuild1000Posts)->Unit(benchmark::kMillisecond);

void BM_TimelineFrameScrolling(benchmark::State& state) {
    TimelineScene s;
    Layer_ListTwitterTweet* timeline =
        Layer_ListTwitterTweet::create(ActionId::OpenTimeline, 1, kPosts);
    s.holder->addChild(timeline, 6, 103);
    timeline->handleAnimateSplashScreen();
    s.canvas = engine::OffscreenCanvas::create(750, 1334, {750, 1334});
    s.harness.stage().setCanvas(s.canvas.get());
    s.harness.advanceFrames(1);  // the first frame fills the glyph atlas
    engine::ListArea* list = timeline->listView();
    bool down = true;
    for (auto _ : state) {
        if (!list->isMoving()) {
            // A glide over 40 screens of posts takes 20 s: about 2.5 screens a second.
            const float to = down ? list->scrollOffset() + 40 * list->contentSize().height : 0;
            list->glideToOffset(to, 20.0, false);
            down = !down;
        }
        s.harness.advanceFrames(1);
    }
}
BENCHMARK(BM_TimelineFrameScrolling)->Unit(benchmark::kMillisecond);

}  // namespace
