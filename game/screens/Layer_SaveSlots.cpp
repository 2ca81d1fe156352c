// The save page: its rows, saving into a slot and loading one.
#include "game/screens/Layer_SaveSlots.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/line_breaker.h"
#include "engine/render/sprite.h"
#include "engine/resources/frame_cache.h"
#include "engine/widgets/image_button.h"
#include "game/base/CreateScreen.h"
#include "game/base/GameWords.h"
#include "game/base/NodeEdges.h"
#include "game/base/SlotLoad.h"
#include "game/base/SoundController.h"
#include "game/base/SpriteOrEmpty.h"
#include "game/base/StorySnapshot.h"
#include "game/base/Utils.h"
#include "game/screens/BackButton.h"
#include "game/state/SaveSlots.h"
#include "game/state/SceneIds.h"

namespace {

// Lists the save slots as rows and saves into or loads from them. constructLayout fixes rowsTop_
// and calls buildRows, which has addRow read each slot from the store; saveInto writes a slot and
// calls buildRows again, so the rows are never patched in place. The nodes of the rows are kept in
// rowNodes_ for their removal, while rows_ gives access to their parts. Loading is handed to
// loadSlot together with this page.
constexpr const char* kBlackFont = "fonts/NotoSerifJP-Black.otf";
constexpr const char* kLightFont = "fonts/NotoSerifJP-Light.otf";
constexpr engine::Color4 kWhite{255, 255, 255, 255};
constexpr engine::Color4 kGray{160, 160, 160, 255};
constexpr engine::Color4 kRowColor{255, 255, 255, 24};
constexpr engine::Color4 kThumbnailBack{0, 0, 0, 255};
constexpr engine::Color4 kLoadText{60, 44, 28, 255};
constexpr int kStorySheets = 20;  // novel_story_0001 to _0020 hold the backgrounds
constexpr float kHeadingFontSize = 24;
constexpr float kLineFontSize = 22;
constexpr float kButtonFontSize = 26;
constexpr float kMargin = 24;
constexpr float kRowHeight = 138;
constexpr float kRowGap = 10;
constexpr engine::Size kThumbnail{70, 124};
constexpr engine::Size kButtonSize{110, 54};
constexpr size_t kLineLetters = 34;  // the line is cut after this many letters

// At most `letters` letters of `text` on one line, "…" after a cut.
std::string shortLine(const std::string& text, size_t letters) {
    // Letters are counted after decoding, so the cut cannot fall inside a multi-byte UTF-8 letter.
    std::u32string decoded = engine::decodeUtf8(text);
    // One letter replaces one letter, so the count stays the same.
    std::replace(decoded.begin(), decoded.end(), U'\n', U' ');
    // A text of exactly 34 letters stays whole with a limit of 34; one of 35 becomes 34 letters
    // and the "…".
    if (decoded.size() <= letters) return engine::encodeUtf8(decoded);
    return engine::encodeUtf8(decoded.substr(0, letters)) + "…";
}

// The caption is a child of the button, so its position counts from the button's corner and half
// the size centres it. Placing the button and adding it to the page is left to the caller.
engine::ImageButton* makeButton(const char* caption, const char* picture, engine::Color4 text) {
    auto* button = engine::ImageButton::createStretchable(picture, kButtonSize);
    auto* label = engine::Label::create(game_words::word(caption), kBlackFont, kButtonFontSize);
    label->setTextColor(text);
    label->setPosition(kButtonSize.width / 2, kButtonSize.height / 2);
    button->addChild(label, 2);
    return button;
}

}  // namespace

Layer_SaveSlots* Layer_SaveSlots::create() {
    return createScreen<Layer_SaveSlots>();
}

// The thumbnails draw the story's backgrounds: the story sheets not loaded yet (over the title)
// are read for the page's time, their pictures decoded only where a thumbnail draws one.
void Layer_SaveSlots::loadSpriteFrameCached() {
    for (int i = 1; i <= kStorySheets; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "novel_story_%04d.plist", i);
        // A sheet that is already loaded is in use elsewhere. It is kept out of sheetsLoaded_, so
        // closing this page does not take it from the screen beneath.
        if (engine::FrameCache::instance().isSheetLoaded(name)) continue;
        Utils::loadUpSpriteFrameCached(name);
        sheetsLoaded_.emplace_back(name);
    }
}

void Layer_SaveSlots::removeSpriteFrameCached() {
    for (const std::string& sheet : sheetsLoaded_) Utils::removeSpriteFrameCached(sheet);
    // Emptied so that a second call does not release the same sheets again.
    sheetsLoaded_.clear();
}

std::string Layer_SaveSlots::chapterName(const std::string& scene) {
    // A save made in a branch names the chapter the branch was entered from.
    std::string chapter = scene_ids::chapterOf(scene, scene_ids::settings());
    // Without a chapter the scene itself stands in, and this comes before the comparison with the
    // opening so that the opening scene is recognised either way. A chapter "3" gives "第3章".
    if (chapter.empty()) chapter = scene;
    if (chapter == scene_ids::openingScene()) return game_words::word("プロローグ");
    return game_words::word("第") + chapter + game_words::word("章");
}

void Layer_SaveSlots::constructLayout() {
    Layer_Base::constructLayout();
    phoneScreenSprite->setVisible(true);
    swallowEveryTouch();

    const float left = screenOrigin.x;
    const float top = screenOrigin.y + screenSize.height;
    engine::ImageButton* back =
        addBackButtonAndTitle(*this, left, top, screenSize.width, game_words::word(kTitle),
                              kZControls, [this](engine::Node* s) { onClickBackMenu(s); });

    // Has to be set before buildRows, which derives the rows' height and positions from it.
    rowsTop_ = bottomEdge(back) - 20;
    buildRows();
}

// (Re)builds every row from the store, so a save shows at once.
void Layer_SaveSlots::buildRows() {
    // rows_ and rowNodes_ hold plain pointers to these nodes, so both are emptied along with the
    // removal.
    for (engine::Node* node : rowNodes_) node->removeFromParent();
    rowNodes_.clear();
    rows_.clear();
    // The rows share the room between the title and the banner.
    const float room = rowsTop_ - (screenOrigin.y + Utils::getBannerAdHeight() + 10);
    const int count = save_slots::kPageSlots + 1;
    // Each row gets an equal share less the gap, up to kRowHeight. For 7 rows a room of 980 gives
    // 130 each; a room of 1400 would give 190 and is held at 138.
    const float height = std::min(kRowHeight, room / count - kRowGap);
    float y = rowsTop_;
    for (int slot = save_slots::kQuickSlot; slot <= save_slots::kPageSlots; ++slot) {
        addRow(slot, y);
        y -= height + kRowGap;
    }
}

void Layer_SaveSlots::addRow(int slot, float top) {
    const float room = rowsTop_ - (screenOrigin.y + Utils::getBannerAdHeight() + 10);
    // The same sum as in buildRows, which steps from row to row by it: change both together, or
    // rows overlap or drift apart.
    const float height = std::min(kRowHeight, room / (save_slots::kPageSlots + 1) - kRowGap);
    const float left = screenOrigin.x + kMargin;
    const float width = screenSize.width - 2 * kMargin;
    // Empty for an unfilled slot; the heading, the line's text and colour, the thumbnail and the
    // load button all depend on it.
    const std::optional<SaveRecord> record = save_slots::read(slot);
    Row row;
    row.slot = slot;

    auto* plate = engine::ColorLayer::create(kRowColor, {width, height});
    plate->setPosition(left, top - height);
    addChild(plate, kZRows);
    rowNodes_.push_back(plate);

    // The thumbnail: the saved background shrunk into a frame of the phone's shape.
    const float scale = (height - 14) / kThumbnail.height;
    const engine::Size thumb{kThumbnail.width * scale, kThumbnail.height * scale};
    auto* frame = engine::ColorLayer::create(kThumbnailBack, thumb);
    frame->setPosition(left + 7, top - 7 - thumb.height);
    addChild(frame, kZRows);
    rowNodes_.push_back(frame);
    row.thumbnail = frame;
    if (record && !record->background.empty()) {
        if (engine::Sprite* picture = engine::Sprite::create(record->background)) {
            const engine::Size size = picture->contentSize();
            // A picture without size would make the scale below divide by zero; the black frame
            // then stays empty.
            if (size.width > 0 && size.height > 0) {
                // The smaller ratio shows the whole picture: one of 700 x 1550 in a 70 x 124 frame
                // takes 0.08, not 0.1, and is drawn 56 x 124.
                picture->setScale(std::min(thumb.width / size.width, thumb.height / size.height));
                picture->setPosition(thumb.width / 2, thumb.height / 2);
                frame->addChild(picture);
            }
        }
    }

    const float textLeft = left + 7 + thumb.width + 14;
    const std::string name =
        slot == save_slots::kQuickSlot ? game_words::word(kQuickName)
                                       : game_words::word("スロット") + " " + std::to_string(slot);
    const std::string heading =
        record ? name + "　" + chapterName(record->scene) + "　" + record->savedAt : name;
    row.heading = engine::Label::create(heading, kBlackFont, kHeadingFontSize);
    row.heading->setAnchorPoint({0, 1});
    row.heading->setPosition(textLeft, top - 10);
    addChild(row.heading, kZControls);
    rowNodes_.push_back(row.heading);

    const float buttonsWidth = kButtonSize.width;
    // The buttons' width is kept free even in a row without buttons. With left 24, width 592 and a
    // thumbnail 70 wide, textLeft is 115 and 367 remain for the line.
    const float lineWidth = left + width - 10 - buttonsWidth - 14 - textLeft;
    row.line = engine::Label::create(record ? shortLine(record->line, kLineLetters)
                                            : game_words::word(kEmptyLine),
                                     kLightFont, kLineFontSize, lineWidth);
    row.line->setTextColor(record ? kWhite : kGray);
    row.line->setAnchorPoint({0, 1});
    // Read after the heading has been placed, as the line hangs from its lower edge.
    row.line->setPosition(textLeft, bottomEdge(row.heading) - 6);
    addChild(row.line, kZControls);
    rowNodes_.push_back(row.line);

    // セーブ above ロード at the row's right end.
    const float buttonX = left + width - 10 - kButtonSize.width / 2;
    // Without a story to take a snapshot of, as over the title, no row offers saving.
    if (slot != save_slots::kQuickSlot && storySnapshot()) {
        row.saveButton = makeButton("セーブ", "btn_blue_small.png", kWhite);
        // With both buttons shown, their centres lie 31 above and 31 below the row's middle, which
        // leaves a gap of 8 between them.
        row.saveButton->setPosition(buttonX, top - height / 2 + kButtonSize.height / 2 + 4);
        // The slot number is captured, not `row`, which is a local that ends with this call.
        row.saveButton->onClick([this, slot](engine::Node*) { saveInto(slot); });
        addChild(row.saveButton, kZControls);
        rowNodes_.push_back(row.saveButton);
    }
    if (record) {
        row.loadButton = makeButton("ロード", "btn_yellow_small.png", kLoadText);
        const float y = row.saveButton ? top - height / 2 - kButtonSize.height / 2 - 4
                                       : top - height / 2 - 12;
        row.loadButton->setPosition(buttonX, y);
        row.loadButton->onClick([this, slot](engine::Node*) {
            SoundController::getInstance().playPressButtonSound();
            loadSlot(slot, *this);
        });
        addChild(row.loadButton, kZControls);
        rowNodes_.push_back(row.loadButton);
    }
    // Stored last, because rows_ takes a copy and later changes to `row` would not reach it.
    rows_.push_back(row);
}

void Layer_SaveSlots::saveInto(int slot) {
    // Taken afresh at the press, so the story's present place is stored and not the one from when
    // the row was built. Without a story nothing is written.
    const std::optional<SaveRecord> record = storySnapshot();
    if (!record) return;
    SoundController::getInstance().playPressButtonSound();
    save_slots::write(slot, *record);
    buildRows();
}

void Layer_SaveSlots::onClickBackMenu(engine::Node* /*sender*/) {
    // Saves were written when pressed, so closing has nothing left to store.
    removeFromParent();
}
