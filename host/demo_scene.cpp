// The demo scene: a showcase of the render nodes on a 750x1334 design.
#include "host/demo_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/render/color_layer.h"
#include "engine/render/font_cache.h"
#include "engine/render/frame_animation.h"
#include "engine/render/label.h"
#include "engine/render/nine_slice_sprite.h"
#include "engine/render/sprite.h"
#include "engine/resources/frame_cache.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/list_area.h"
#include "engine/widgets/paged_area.h"
#include "engine/widgets/panel.h"

namespace {

using namespace engine;

constexpr float kWidth = 750, kHeight = 1334;
constexpr double kSecondsPerLetter = 0.04;
constexpr float kRevealEvery = 10.0f;

const char* const kStory =
    "時計塔の鐘が、誰もいないはずの真夜中に三度鳴った。\n"
    "「ねえ、聞こえた？」と彼女は言った。窓の外では、雨がまだ静かに降り続いている。"
    "携帯の画面には、既読のつかないメッセージがひとつ。Hollowbright の夜は、まだ終わらない。";

// Tries the fonts in order of preference and returns the first name the cache can load at size 30.
// An empty result tells the other builders to leave their text out.
std::string firstAvailableFont() {
    for (const char* name :
         {"fonts/NotoSerifJP-Light.otf", "NotoSerifCJK-Regular.ttc", "NotoSansCJK-Regular.ttc"}) {
        if (FontCache::instance().get(name, 30)) return name;
    }
    return {};
}

void addColourBands(Node* scene) {
    // The order of -10 puts the background behind the children that are added without an order.
    scene->addChild(ColorLayer::create({18, 22, 38, 255}, {kWidth, kHeight}), -10);
    const Color4 bands[] = {{200, 60, 90, 160}, {60, 140, 200, 160}, {230, 190, 70, 160}};
    for (int i = 0; i < 3; ++i) {
        ColorLayer* band = ColorLayer::create(bands[i], {420, 120});
        // The bands start at (60, 1140), (170, 1090) and (280, 1040). Each is 420 by 120, so
        // neighbours overlap and their alpha of 160 lets the colours blend.
        band->setPosition(60 + i * 110.0f, 1140 - i * 50.0f);
        scene->addChild(band);
    }
}

void addSprites(Node* scene) {
    // Everything below takes its frames from this sheet, so without it no sprite is built.
    if (!FrameCache::instance().addSheet("packed_mixed.plist")) return;
    const char* names[] = {"bg_plain.png", "chars/silhouette_a.png", "ui/icon_trim_odd.png",
                           "chars/silhouette_b.png", "ui/icon_trim_even.png"};
    float x = 110;
    for (const char* name : names) {
        if (Sprite* sprite = Sprite::create(name)) {
            sprite->setScale(4);
            sprite->setPosition(x, 900);
            scene->addChild(sprite);
        }
        // Advances even when a sprite could not be made, so the others keep their places at 110,
        // 240, 370, 500 and 630.
        x += 130;
    }
    if (Sprite* turning = Sprite::create("ui/bar_long.png")) {
        turning->setScale(5);
        turning->setPosition(200, 760);
        // The last step takes no time and sets the angle back to 0, so every round starts from 0
        // instead of 360.
        turning->startAction(act::forever(
            act::chain({act::rotateTo(1.5, 180), act::rotateTo(1.5, 360), act::rotateTo(0, 0)})));
        scene->addChild(turning);
    }
    std::vector<std::shared_ptr<SpriteFrame>> frames;
    for (const char* name : {"ui/icon_trim_odd.png", "ui/icon_trim_even.png", "bg_plain.png"}) {
        if (auto frame = FrameCache::instance().find(name)) frames.push_back(frame);
    }
    // The first frame also creates the sprite, and front() on an empty list is undefined, so the
    // animation needs at least one frame found.
    if (!frames.empty()) {
        Sprite* animated = Sprite::createWithFrame(frames.front());
        animated->setScale(5);
        animated->setPosition(540, 760);
        animated->startAction(act::forever(FrameAnimation::create(frames, 0.4, false)));
        scene->addChild(animated);
    }
}

void addBubble(Node* scene, const std::string& font) {
    NineSliceSprite* bubble = NineSliceSprite::create("bubble.9.png");
    if (!bubble) return;
    bubble->setContentSize({420, 110});
    bubble->setPosition(375, 620);
    scene->addChild(bubble);
    // Tested only after the bubble is in the scene, so a missing font costs the caption and not
    // the bubble.
    if (font.empty()) return;
    Label* caption = Label::create("吹き出しの中央だけが伸びる", font, 28);
    caption->setTextColor({255, 255, 255, 255});
    // The place is relative to the bubble: half of its 420 by 110 size.
    caption->setPosition(210, 55);
    bubble->addChild(caption);
}

// Fades the letters in one after another, as the story's text reveal does.
void reveal(Label* label) {
    // Letter 5 waits 0.04 * 5 = 0.2 s and fades in over 0.04 s, ending as letter 6 starts at 0.24
    // s. An index without a node is skipped but still takes up its share of the time.
    for (int i = 0; i < label->letterCount(); ++i) {
        Node* letter = label->letter(i);
        if (!letter) continue;
        // Ends a fade left over from an earlier reveal, which would otherwise run beside the new
        // one and change the same opacity.
        letter->stopActions();
        letter->setOpacity(0);
        letter->startAction(
            act::chain({act::delay(kSecondsPerLetter * i), act::fadeIn(kSecondsPerLetter)}));
    }
}

void addStory(Node* scene, const std::string& font) {
    if (font.empty()) return;
    Label* story = Label::create(kStory, font, 30, 690, TextAlign::Left);
    story->setLineHeight(56);
    // Anchored at the middle of its top edge, the text hangs down from y 520 however many lines
    // the wrapping gives.
    story->setAnchorPoint({0.5f, 1.0f});
    story->setPosition(375, 520);
    story->setLetterColor(0, {240, 200, 90});
    story->setName("story");
    scene->addChild(story);
    reveal(story);
    // The callback holds a plain pointer to the label. The timer is set on that same label, so it
    // should not be moved to a node that may outlive it.
    story->every("reveal", kRevealEvery, [story](float) { reveal(story); });
}

// A stretched button in the top-right corner that counts its clicks in its title.
void addButton(Node* scene, const std::string& font) {
    ImageButton* button = ImageButton::createStretchable("bubble.9.png", {220, 60});
    if (!button || !button->hasNormalImage()) return;
    button->setPosition(615, 1295);
    if (!font.empty()) button->setTitle("押してね", font, 26);
    // The count is shared with the callback because it must outlast this function; a local
    // captured by reference would be gone by the first click. It is raised before it is shown, so
    // the first click reads 1.
    auto clicks = std::make_shared<int>(0);
    button->onClick([clicks](Node* sender) {
        // The cast is unchecked and relies on the sender being the button this handler was set on.
        static_cast<ImageButton*>(sender)->setTitleText("押した ×" + std::to_string(++*clicks));
    });
    scene->addChild(button);
}

// A short list of rows to drag, and four pages to swipe, along the bottom edge.
void addListAndPages(Node* scene, const std::string& font) {
    ListArea* list = ListArea::create({330, 200});
    list->setPosition(25, 20);
    list->setItemGap(6);
    // Twelve rows of 56 with eleven gaps of 6 come to 738, well over the list's height of 200, so
    // there is something to drag.
    for (int i = 0; i < 12; ++i) {
        Panel* row = Panel::create({330, 56});
        row->addChild(ColorLayer::create(
            i % 2 ? Color4{60, 80, 130, 255} : Color4{110, 60, 90, 255}, row->contentSize()));
        if (!font.empty()) {
            Label* text = Label::create("項目 " + std::to_string(i + 1), font, 26);
            text->setPosition(165, 28);
            row->addChild(text);
        }
        list->append(row);
    }
    scene->addChild(list);

    PagedArea* pages = PagedArea::create({340, 200});
    // The list spans x 25 to 355 and the pages 385 to 725, which leaves 30 between them and 25 at
    // each side of the 750 design.
    pages->setPosition(385, 20);
    const Color4 colours[] = {
        {200, 80, 80, 255}, {80, 160, 90, 255}, {70, 100, 200, 255}, {190, 150, 60, 255}};
    int n = 0;
    for (const Color4& c : colours) {
        Panel* page = Panel::create();
        page->addChild(ColorLayer::create(c, {340, 200}));
        if (!font.empty()) {
            Label* text = Label::create("ページ " + std::to_string(++n), font, 30);
            text->setPosition(170, 115);
            page->addChild(text);
        }
        pages->addPage(page);
    }
    pages->setDotsVisible(true);
    pages->setDotGap(0.5f);
    pages->setDotScale(0.8f);
    pages->setSelectedDotColor({255, 0, 78});
    scene->addChild(pages);
}

}  // namespace

engine::Node* makeDemoScene() {
    Node* scene = Node::create();
    scene->setContentSize({kWidth, kHeight});
    // Looked up once and handed to each builder that writes text, so they all use the same font or
    // all go without.
    const std::string font = firstAvailableFont();
    addColourBands(scene);
    addSprites(scene);
    addBubble(scene, font);
    addStory(scene, font);
    addButton(scene, font);
    addListAndPages(scene, font);
    return scene;
}
