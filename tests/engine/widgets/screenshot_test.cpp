// Screenshots of a list area (clipped, scrolled part-way, wrapped Japanese rows) and of a paged
// area with its page dots, compared with reference PNGs in tests/fixtures/widgets.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/widgets/list_area.h"
#include "engine/widgets/paged_area.h"
#include "engine/widgets/panel.h"
#include "widget_test_support.h"

using namespace engine;
using namespace engine::test;

namespace {

class WidgetShotTest : public WidgetTest {
  protected:
    WidgetShotTest() : WidgetTest(HarnessOptions{{375, 667}, {750, 1334}, 60}) {
        // An opaque backdrop over the whole 750x1334 scene; order -10 keeps it beneath whatever
        // the tests add later.
        scene->addChild(ColorLayer::create({30, 34, 48, 255}, {750, 1334}), -10);
    }
    std::string shot(const std::string& name) {
        const std::string dir = std::string(HB_BUILD_DIR) + "/widget-shots";
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/" + name + ".png";
        // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing. The path is
        // returned even if the screenshot failed.
        EXPECT_TRUE(harness.screenshot(path));
        return path;
    }
};

TEST_F(WidgetShotTest, ListAreaClipsItsScrolledRows) {
    ListArea* list = ListArea::create({600, 700});
    list->setPosition(75, 400);
    list->setItemGap(8);
    const char* texts[] = {"一行目：時計塔の鐘が鳴った。",
                           "二行目：誰もいないはずの部屋から、小さな足音が聞こえてくる。",
                           "三行目：メッセージが届いた。",
                           "四行目：既読",
                           "五行目：夜明けまであと少し。",
                           "六行目：扉の向こうに、見覚えのある影が立っていた。"};
    int i = 0;
    for (const char* text : texts) {
        Label* label = Label::create(text, kFont, 30, 540);
        // The label is created first because its wrapped height decides the row's: 60 more leaves
        // 30 above and below, as the wrap width of 540 leaves 30 at either side of the 600.
        Panel* row = Panel::create({600, label->contentSize().height + 60});
        const Color4 tint = i++ % 2 ? Color4{70, 90, 140, 255} : Color4{110, 60, 90, 255};
        // Added before the label so that it is drawn beneath it.
        row->addChild(ColorLayer::create(tint, row->contentSize()));
        label->setPosition(300, row->contentSize().height / 2);
        row->addChild(label);
        list->append(row);
    }
    scene->addChild(list);
    list->setScrollOffset(90);
    harness.advanceFrames(1);
    EXPECT_TRUE(matchesWidgetReference(shot("list_area"), "list_area"));
}

TEST_F(WidgetShotTest, PagedAreaWithDots) {
    PagedArea* pages = PagedArea::create({600, 900});
    pages->setPosition(75, 200);
    const Color4 colours[] = {{200, 80, 80, 255}, {80, 160, 90, 255}, {70, 100, 200, 255}};
    for (const Color4& c : colours) {
        Panel* page = Panel::create();
        // The layer gets its size spelled out because the page has none of its own yet; it takes
        // the view's size when it is added to the area.
        page->addChild(ColorLayer::create(c, {600, 900}));
        pages->addPage(page);
    }
    pages->setDotsVisible(true);
    pages->setDotGap(0.5f);
    pages->setDotScale(0.8f);
    pages->setDotColor({255, 255, 255, 255});
    pages->setSelectedDotColor({255, 0, 78});
    // The dots sit by default a tenth of the height up, here 90, so the offset brings them to 40.
    pages->setDotsOffset({0, -50});
    scene->addChild(pages);
    pages->turnToPage(1);
    // 9 of the turn's 18 frames.
    harness.advanceFrames(9);  // half-way: two pages side by side, clipped to the area
    EXPECT_TRUE(matchesWidgetReference(shot("paged_area_turning"), "paged_area_turning"));
    // More than the 0.15 s still to go, so the second picture shows the area at rest on page 1.
    harness.advanceSeconds(0.5);
    EXPECT_TRUE(matchesWidgetReference(shot("paged_area"), "paged_area"));
}

}  // namespace
