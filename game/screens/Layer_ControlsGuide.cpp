// The controls guide: its rows, layout and the touch that closes it.
#include "game/screens/Layer_ControlsGuide.h"

#include "engine/core/stage.h"
#include "engine/core/touch.h"
#include "engine/render/color_layer.h"
#include "engine/render/glyphs_ahead.h"
#include "engine/render/label.h"
#include "game/base/CreateScreen.h"
#include "game/base/GameWords.h"

namespace {

// Lists the controls as plain labels over a dimmed cover, and removes itself when a touch ends.
// Both constructLayout, which measures and places the labels, and prepareTextsAhead, which queues
// their glyphs, read the same rows(), fonts and sizes. They have to stay in step: a font or size
// changed in only one of them would queue glyphs that the layout does not draw.
constexpr const char* kBlackFont = "fonts/NotoSerifJP-Black.otf";
constexpr const char* kLightFont = "fonts/NotoSerifJP-Light.otf";
constexpr engine::Color4 kWhite{255, 255, 255, 255};
constexpr engine::Color4 kKeyColor{255, 214, 120, 255};
constexpr engine::Color4 kNoteColor{180, 180, 180, 255};
constexpr float kTitleFontSize = 48;
constexpr float kActionFontSize = 32;
constexpr float kHowFontSize = 26;
constexpr float kNoteFontSize = 26;
constexpr float kMargin = 40;
constexpr float kRowGap = 18;
constexpr float kLineHeight = 2;

}  // namespace

Layer_ControlsGuide* Layer_ControlsGuide::create() {
    return createScreen<Layer_ControlsGuide>();
}

const std::vector<std::pair<std::string, std::string>>& Layer_ControlsGuide::rows() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Each pair is the action, then how it is given; callers pass both through
    // game_words::word themselves.
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"読み進める", "タップ・クリック / スペース・Enter"},
        {"メニュー", "右クリック / Esc"},
        {"ログ", "ホイール上 / PageUp"},
        {"スキップ", "Ctrl（押す間） / Tab"},
        {"オート", "A"},
        {"テキストを隠す", "H"},
        {"一つ戻る", "Backspace"},
        {"クイックセーブ", "F5（ロードは F9）"},
        {"セーブ・ロード画面", "F2"},
    };
    return table;
}

void Layer_ControlsGuide::prepareTextsAhead() {
    for (const auto& [action, how] : rows()) {
        engine::prepareGlyphsAhead(kBlackFont, kActionFontSize, game_words::word(action));
        engine::prepareGlyphsAhead(kLightFont, kHowFontSize, game_words::word(how));
    }
    engine::prepareGlyphsAhead(kBlackFont, kTitleFontSize, game_words::word(kTitle));
    engine::prepareGlyphsAhead(kLightFont, kNoteFontSize, game_words::word(kCloseNote));
}

void Layer_ControlsGuide::constructLayout() {
    Layer_Base::constructLayout();
    screenCover->setOpacity(kDimOpacity);
    screenCover->setVisible(true);

    // A tap anywhere closes the guide; nothing beneath hears it.
    auto* listener = engine::TouchHandler::create();
    listener->setSwallows(true);
    // Accepts every touch wherever it lands, so that its end comes back to this listener.
    listener->began = [](engine::Touch&) { return true; };
    listener->moved = [](engine::Touch&) {};
    // Closing waits for the release, so the guide is still there to take the rest of the touch.
    listener->ended = [this](engine::Touch&) { close(); };
    engine::Stage::instance().touches().attach(listener, this);

    const float left = screenOrigin.x + kMargin;
    const float width = screenSize.width - 2 * kMargin;
    const float cx = screenOrigin.x + screenSize.width / 2;

    // The rows stand in the middle of the screen, the title above them, the note below.
    std::vector<std::pair<engine::Label*, engine::Label*>> labels;
    // This pass only creates and measures the labels, because the block's full height is needed
    // before the title can be placed. The sum includes a gap after every row, the last one too.
    float height = 0;
    for (const auto& [action, how] : rows()) {
        auto* a = engine::Label::create(game_words::word(action), kBlackFont, kActionFontSize);
        auto* h = engine::Label::create(game_words::word(how), kLightFont, kHowFontSize, width);
        h->setTextColor(kKeyColor);
        height += a->contentSize().height + h->contentSize().height + kRowGap;
        labels.emplace_back(a, h);
    }
    auto* title = engine::Label::create(game_words::word(kTitle), kBlackFont, kTitleFontSize);
    auto* note = engine::Label::create(game_words::word(kCloseNote), kLightFont, kNoteFontSize);
    note->setTextColor(kNoteColor);
    // The 30 is the 10 above the white line plus the 20 below it. With a title of 60, rows of 700
    // and a note of 40 the block is 850.
    const float block = title->contentSize().height + 30 + height + 20 + note->contentSize().height;
    // Y grows upwards: top starts half a block above the screen's middle and is lowered past each
    // item as it is placed.
    float top = screenOrigin.y + screenSize.height / 2 + block / 2;

    title->setAnchorPoint({0.5f, 1.0f});
    title->setPosition(cx, top);
    addChild(title, kZText);
    top -= title->contentSize().height + 10;
    auto* line = engine::ColorLayer::create(kWhite, {width, kLineHeight});
    line->setPosition(left, top);
    addChild(line, kZText);
    top -= 20;

    for (auto& [a, h] : labels) {
        // Anchored at the top left, so top is the label's upper edge and its whole height can be
        // subtracted next.
        a->setAnchorPoint({0, 1});
        a->setPosition(left, top);
        addChild(a, kZText);
        top -= a->contentSize().height;
        h->setAnchorPoint({0, 1});
        h->setPosition(left + 20, top);
        addChild(h, kZText);
        top -= h->contentSize().height + kRowGap;
    }
    note->setAnchorPoint({0.5f, 1.0f});
    note->setPosition(cx, top - 10);
    addChild(note, kZText);
}

void Layer_ControlsGuide::close() {
    removeFromParent();
}
