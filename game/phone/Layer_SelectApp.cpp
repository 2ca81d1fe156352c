// Layer_SelectApp: the home screen's wallpaper, dock and icon grid.
#include "game/phone/Layer_SelectApp.h"

#include <array>

#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "game/base/GameWords.h"
#include "game/base/Utils.h"
#include "game/phone/AppNames.h"

namespace {

// A button of the frame, or null when no loaded sheet has it (nothing empty is put on screen).
engine::ImageButton* iconButton(const std::string& frame) {
    // A frame in no loaded sheet can still yield a button object, so the picture is tested as well
    // as the pointer. Callers must expect null and skip that icon.
    engine::ImageButton* button = engine::ImageButton::create(frame);
    if (button == nullptr || !button->hasNormalImage()) return nullptr;
    return button;
}

}  // namespace

Layer_SelectApp* Layer_SelectApp::create() {
    return createScreen<Layer_SelectApp>();
}

bool Layer_SelectApp::init() {
    if (!Layer_Base::init()) return false;
    swallowEveryTouch();
    return true;
}

std::string Layer_SelectApp::appIconFrame(int index) {
    return "img_app_" + std::to_string(index) + ".png";
}

// Names the frames constructLayout draws: wallpaper, dock, then the grid icons in index order. A
// picture added to the layout belongs here too, or it is not decoded ahead.
std::vector<std::string> Layer_SelectApp::firstFramePictures() {
    std::vector<std::string> names = {kWallpaperFrame};
    names.insert(names.end(), std::begin(kDockFrames), std::end(kDockFrames));
    for (int i = 0; i < kAppCount; ++i) names.push_back(appIconFrame(i));
    return names;
}

void Layer_SelectApp::onClickAppButton(engine::Node* /*sender*/) {}

void Layer_SelectApp::constructLayout() {
    Layer_Base::constructLayout();
    const float x0 = screenOrigin.x, y0 = screenOrigin.y;
    const float w = screenSize.width, h = screenSize.height;
    const float banner = Utils::getBannerAdHeight();

    if (auto* wallpaper = engine::Sprite::create(kWallpaperFrame)) {
        wallpaper->setPosition(x0 + w / 2, y0 + h / 2);
        addChild(wallpaper, kZWallpaper);
    }

    // The dock's measures come from its first icon; a missing icon counts as no width.
    std::array<engine::ImageButton*, kDockIcons> dock{};
    // The whole dock is created before anything is placed, because the spacing depends on an
    // icon's width.
    for (int i = 0; i < kDockIcons; ++i) dock[i] = iconButton(kDockFrames[i]);
    auto width = [](engine::Node* n) { return n ? n->contentSize().width : 0.0f; };
    const float iconW = width(dock[0]);
    const float iconH = dock[0] ? dock[0]->contentSize().height : 0.0f;
    // Four icons leave five equal gaps, counting both screen edges. With w 750 and icons 120 wide,
    // gap is (750 - 480) / 5 = 54.
    const float gap = (w - kDockIcons * iconW) / (kDockIcons + 1);

    // The same gap goes above and below the icons: 2 * 54 + 120 gives a strip 228 high.
    const engine::Size dockSize{w, 2 * gap + iconH};
    auto* strip = engine::ColorLayer::create({255, 255, 255, 128}, dockSize);
    strip->setPosition(x0, y0 + banner);
    addChild(strip, kZDock);
    const float dockY = y0 + banner + dockSize.height / 2;
    const float dockTop = y0 + banner + dockSize.height;

    std::array<float, kDockIcons> columnX{};
    for (int i = 0; i < kDockIcons; ++i) {
        // Each centre is reached from the previous one by half of both widths plus the gap: 114,
        // 288, 462, 636 from x0 in the example above. It is worked out even for a missing icon,
        // since the grid below shares these columns.
        columnX[i] = i == 0 ? x0 + gap + width(dock[0]) / 2
                            : columnX[i - 1] + width(dock[i - 1]) / 2 + gap + width(dock[i]) / 2;
        if (dock[i] == nullptr) continue;
        dock[i]->setPosition(columnX[i], dockY);
        addChild(dock[i], kZIcons);
    }

    for (int i = 0; i < kAppCount; ++i) {
        engine::ImageButton* icon = iconButton(appIconFrame(i));
        // The cell stays empty and later icons keep their places, because column and row come from
        // i alone.
        if (icon == nullptr) continue;
        icon->setActionTag(i);
        icon->onClick([this](engine::Node* sender) { onClickAppButton(sender); });

        auto* name = engine::Label::create(game_words::word(APP_NAMES[i]), kLabelFont, kLabelFontSize);
        const engine::Size size = icon->contentSize();
        const float labelH = name->contentSize().height;
        // The name hangs under the icon as its child, so it moves with it. A label 30 high is
        // centred at -35, which leaves its top 20 below the icon's edge.
        name->setPosition(size.width / 2, -labelH / 2 - kLabelGap);
        icon->addChild(name);

        const int column = i % kColumns;
        const int row = i / kColumns;
        // Row 0 is the top row and row 3 stands just above the dock. With gap 54, label 30 and
        // icon 120, row 3 is centred 164 above dockTop and each higher row adds 224, so row 0 is
        // at 836. The 4 and 3 belong to a grid of four rows and must change with the row count.
        const float y = dockTop + (gap + kLabelGap + labelH + size.height / 2) * (4 - row) +
                        (size.height / 2) * (3 - row);
        icon->setPosition(columnX[column], y);
        addChild(icon, kZIcons);
    }
}
