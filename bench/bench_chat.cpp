// Chat benchmarks on a generated chat log whose conversation between the player and one friend,
// in the current scene, holds one row in 20 (the rest other people and scenes):
//   - building the conversation screen as a story step opens it: the log and the users read and
//     walked, 50, 500 and 5,000 bubbles (logs of 1,000, 10,000 and 100,000 rows) made with their
//     texts, dates, avatars and read marks; the time should grow in proportion to the bubbles;
//   - one headless frame at 750x1334 (input, actions, drawing) of that conversation while it
//     scrolls, the offset moving every frame as a finger or the wheel would move it.
//
//   cmake --build build/bench --target bench_chat && SDL_VIDEODRIVER=dummy build/bench/bench/bench_chat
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
#include "game/base/Utils.h"
#include "game/phone/Layer_LineMessageDetail.h"
#include "game/state/GameController.h"

namespace {

const std::string kPack = HB_DEFAULT_CONTENT_DIR;
constexpr int kConversationEvery = 20;  // one row in 20 belongs to the conversation
constexpr int kScrolledBubbles = 500;

int newestIdOf(int rows) {
    return 1000 + rows - 1;
}

const char* const kTexts[] = {
    "ねえ、ヒカル。今夜、時計塔の鐘が鳴るって本当？",
    "分かった。放課後、旧校舎の前で待ってる。",
    "\"七不思議\"の話、誰から聞いたの？　生徒会の記録には、そんな事件はひとつも残って"
    "いないって、るりかが言ってたよ。",
    "了解！",
    "昨日の写真、送るね。看板の色塗り、最後まで手伝ってくれてありがとう。後夜祭、楽しみ。",
    "鍵は、なつみが持っていたはず。でも返却の記録がない。だから、あの子は今も……",
};

std::filesystem::path makeFolder() {
    std::string folder = (std::filesystem::temp_directory_path() / "hb_bench_chat_XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return {};
    return folder;
}

std::string csvCell(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The player is user 1, the friend user 2; users 3 to 20 talk among themselves and with the
// player in other scenes.
void writeChatTables(const std::filesystem::path& folder, int rows) {
    std::ofstream users(folder / "line_user.csv", std::ios::binary);
    users << "id,avatar,name\n1,avatar_hikaru,ヒカル\n2,avatar_natsumi,なつみ\n";
    const char* avatars[] = {"avatar_yuri", "avatar_rurika", "avatar_sayaka", "avatar_iori"};
    for (int id = 3; id <= 20; ++id) {
        users << id << "," << avatars[id % 4] << ",クラスメイト" << id << "\n";
    }
    std::ofstream log(folder / "line_message.csv", std::ios::binary);
    log << "id,from,to,text,date,chapter,clear_history\n";
    for (int i = 0; i < rows; ++i) {
        const bool ours = i % kConversationEvery == kConversationEvery - 1;
        const int from = ours ? 1 + (i / kConversationEvery) % 2 : 3 + i % 18;
        const int to = ours ? 3 - from : (i % 3 == 0 ? 1 : 3 + (i + 7) % 18);
        const char* scene = ours || i % 2 ? "1" : "2";
        log << 1000 + i << "," << from << "," << to << "," << csvCell(kTexts[i % 6]) << ",4/"
            << 1 + i % 28 << " " << 8 + i % 12 << ":" << 10 + i % 50 << "," << scene << ",0\n";
    }
}

struct ChatScene {
    std::filesystem::path folder = makeFolder();
    std::unique_ptr<engine::Harness> harness;
    std::unique_ptr<engine::OffscreenCanvas> canvas;
    engine::Node* root = nullptr;

    explicit ChatScene(int rows) {
        writeChatTables(folder, rows);
        engine::PersistentStore::instance().open((folder / "store.sqlite3").string());
        auto& files = engine::ResourceFiles::instance();
        files.setRoot("/");
        files.setSearchPaths({folder.string(), kPack + "/res", kPack});
        engine::Device::instance().setHeadless(true);
        harness = std::make_unique<engine::Harness>();
        for (const char* sheet :
             {"novel_common_0001.plist", "novel_common_0002.plist", "novel_fake_0002.plist"}) {
            Utils::loadUpSpriteFrameCached(sheet);
        }
        GameController::getInstance().setCurrentGameScene("1");
        GameController::getInstance().setCurrentUserId(1);
        canvas = engine::OffscreenCanvas::create(750, 1334, {750, 1334});
        root = engine::Node::create();
        harness->runScene(root);
        harness->stage().setCanvas(canvas.get());
    }
    ~ChatScene() {
        harness->stage().setCanvas(nullptr);
        harness.reset();
        engine::PersistentStore::instance().close();
        std::filesystem::remove_all(folder);
    }
};

void BM_ChatConversationBuild(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0)) * kConversationEvery;
    ChatScene s(rows);
    size_t bubbles = 0;
    for (auto _ : state) {
        Layer_LineMessageDetail* chat =
            Layer_LineMessageDetail::create(ActionId::OpenChat, newestIdOf(rows));
        benchmark::DoNotOptimize(chat);
        state.PauseTiming();
        bubbles = chat->listView()->itemCount();
        engine::ReleasePool::current().drain();  // the layer goes, as a removed one would
        state.ResumeTiming();
    }
    state.counters["bubbles"] = static_cast<double>(bubbles);
}
BENCHMARK(BM_ChatConversationBuild)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ChatConversationScrollFrame(benchmark::State& state) {
    const int rows = kScrolledBubbles * kConversationEvery;
    ChatScene s(rows);
    Layer_LineMessageDetail* chat =
        Layer_LineMessageDetail::create(ActionId::OpenChat, newestIdOf(rows));
    s.root->addChild(chat, 6);
    s.harness->advanceFrames(2);  // the first frames fill the glyph atlas
    engine::ListArea* list = chat->listView();
    const float end = list->maxScrollOffset();
    float offset = 0, step = 37;
    for (auto _ : state) {
        offset += step;
        if (offset > end || offset < 0) {
            step = -step;
            offset += 2 * step;
        }
        list->setScrollOffset(offset);
        s.harness->advanceFrames(1);
    }
    state.counters["bubbles"] = static_cast<double>(list->itemCount());
}
BENCHMARK(BM_ChatConversationScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
