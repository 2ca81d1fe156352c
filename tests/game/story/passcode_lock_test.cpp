// The passcode lock: its keypad and dots where the layout puts them, typing and deleting, a
// wrong and the right code, the input lock while an entry is judged, swallowed taps, and the
// lock opened by a story step whose passage asks for the code. Headless pictures of the lock
// inside the phone frame (two digits typed; "Try Again") go to <build>/passcode-shots/.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/text_menu.h"
#include "game/app/GameScene.h"
#include "game/phone/Layer_EnterPassCode.h"
#include "story_fixture.h"

namespace story_test {
namespace {

// Drives the passcode lock through its real keypad and checks what a player would see and hear.
// The fixture's openLock puts a lock on the root scene, and static finders pick its keys, dots,
// message and links out of its children, so a test names a digit or a text and not a child's
// place. Taps travel through the harness's touch dispatch, then simulated time is advanced past
// the lock's timers before the result is read. The sprite sheet must be loaded before a lock is
// made. The later tests put the lock in front of a running story and inside the phone frame.
constexpr const char* kLockSheet = "novel_fake_0004.plist";
constexpr float kKey = 130;  // the demo's keypad buttons are 130 x 130
constexpr float kDot = 36;   // and its dots 36 x 36

class Passcode : public StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        Utils::loadUpSpriteFrameCached(kLockSheet);
        // The device is one shared object whose record outlives a test. The wrong-code test
        // compares the whole list of vibrations, so leftovers would fail it.
        engine::Device::instance().clearRecord();
    }
    // Undoes SetUp in reverse: the sheet goes first, the base fixture last.
    void TearDown() override {
        Utils::removeSpriteFrameCached(kLockSheet);
        StoryTest::TearDown();
    }

    // A lock of its own on the root scene, counting its completions.
    Layer_EnterPassCode* openLock() {
        // The callback writes to this fixture, so it may only run while the test is alive.
        Layer_EnterPassCode* lock = Layer_EnterPassCode::create([this] { ++completions; });
        // A fatal ASSERT needs a function that returns void, so the check here is an EXPECT.
        EXPECT_NE(lock, nullptr);
        root()->addChild(lock, 10);
        harness().advanceFrames(1);
        return lock;
    }

    // Finds a key by its action tag, which equals its digit. Children of other types are passed
    // over, and null means there is no such key.
    static engine::ImageButton* key(Layer_EnterPassCode* lock, int digit) {
        for (engine::Node* child : lock->children()) {
            auto* button = dynamic_cast<engine::ImageButton*>(child);
            if (button && button->actionTag() == digit) return button;
        }
        return nullptr;
    }
    // A dot is known by the white dot it holds as a tagged child. The order is that of the lock's
    // children, and the tests rely on it running from left to right: index 0 is the first digit's
    // dot.
    static std::vector<engine::Node*> dots(Layer_EnterPassCode* lock) {
        std::vector<engine::Node*> out;
        for (engine::Node* child : lock->children()) {
            if (child->findChild(Layer_EnterPassCode::kTagWhiteDot)) out.push_back(child);
        }
        return out;
    }
    static int whiteDotsShown(Layer_EnterPassCode* lock) {
        int n = 0;
        for (engine::Node* dot : dots(lock)) {
            // Visible counts as 1 and hidden as 0, so the sum is the number of filled dots.
            n += dot->findChild(Layer_EnterPassCode::kTagWhiteDot)->isVisible();
        }
        return n;
    }
    // Looks for the exact text. The null result is used as well: it tells that the message has
    // gone.
    static engine::Label* tryAgain(Layer_EnterPassCode* lock) {
        for (engine::Node* child : lock->children()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label && label->text() == "Try Again") return label;
        }
        return nullptr;
    }
    // Links lie two levels down, as items of a text menu that is a child of the lock. The search
    // goes by the current text, so キャンセル is found only while the entry is empty; once digits are
    // typed, use deleteItem() to reach that item.
    static engine::TextMenuItem* link(Layer_EnterPassCode* lock, const std::string& text) {
        for (engine::Node* child : lock->children()) {
            if (!dynamic_cast<engine::TextMenu*>(child)) continue;
            for (engine::Node* item : child->children()) {
                auto* menuItem = dynamic_cast<engine::TextMenuItem*>(item);
                if (menuItem && menuItem->text() == text) return menuItem;
            }
        }
        return nullptr;
    }

    // Real taps on the keys, through the touch dispatch.
    void type(Layer_EnterPassCode* lock, const std::string& digits) {
        for (char d : digits) {
            // '4' - '0' is 4, the action tag of key 4. The string must hold digits only: another
            // character finds no key, and the ASSERT then ends this helper but not the calling
            // test.
            engine::ImageButton* button = key(lock, d - '0');
            ASSERT_NE(button, nullptr);
            harness().tap(lock->toWorld(button->position()));
        }
    }
    // The item's position is relative to its menu but is converted as if relative to the lock.
    // That holds as long as the menu stands at the lock's origin without scaling.
    void tapLink(Layer_EnterPassCode* lock, engine::TextMenuItem* item) {
        harness().tap(lock->toWorld(item->position()));
    }
    // Gives a running total, not the sounds of the last tap. Tests take a value first and compare
    // the difference.
    static size_t buttonSounds() {
        // The demo pack may have no such file: a missing one is recorded as asked for too.
        const auto& record = engine::AudioPlayer::instance().record();
        size_t n = 0;
        for (const auto& e : record.effects) n += e.name == "button58.mp3";
        for (const auto& name : record.unplayable) n += name == "button58.mp3";
        return n;
    }

    // GoogleTest builds a new fixture object for each test, so the count starts at 0 every time.
    int completions = 0;
};

TEST_F(Passcode, KeypadDotsAndLinksStandWhereTheLayoutPutsThem) {
    Layer_EnterPassCode* lock = openLock();
    const engine::Vec2 o = lock->screenOrigin;
    const engine::Size s = lock->screenSize;
    const float banner = Utils::getBannerAdHeight();
    // The 5 key is the reference for the whole pad: centred across the screen, and 10 below the
    // middle after that is raised by the banner's height.
    const engine::Vec2 five{o.x + s.width / 2, o.y + s.height / 2 + banner - 10};
    // 130 + 40 = 170 from one key's centre to the next, in both directions.
    const float step = kKey + 40;  // one button and one gap

    struct Case {
        int digit;
        // Steps of 170 from the 5 key. Key 1 at (-1, 1) is 170 left and 170 up; key 0 at (0, -2)
        // is 340 straight down.
        float columns, rows;  // from 5, right and up
    };
    const Case keypad[] = {{1, -1, 1}, {2, 0, 1},   {3, 1, 1},  {4, -1, 0}, {5, 0, 0},
                           {6, 1, 0},  {7, -1, -1}, {8, 0, -1}, {9, 1, -1}, {0, 0, -2}};
    for (const Case& c : keypad) {
        SCOPED_TRACE(c.digit);
        engine::ImageButton* button = key(lock, c.digit);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->normalImage(), "btn_num_" + std::to_string(c.digit) + ".png");
        EXPECT_EQ(button->contentSize().width, kKey);
        EXPECT_EQ(button->zOrder(), 5);
        EXPECT_FLOAT_EQ(button->position().x, five.x + c.columns * step);
        EXPECT_FLOAT_EQ(button->position().y, five.y + c.rows * step);
    }

    const std::vector<engine::Node*> row = dots(lock);
    ASSERT_EQ(row.size(), 4u);
    const float centre = o.x + s.width / 2;
    // With 36-wide dots these are -84, -28, 28 and 84: centres 56 apart, which leaves gaps of 20,
    // and the row is balanced about the screen's middle.
    const float offsets[] = {-3 * kDot / 2 - 30, -kDot / 2 - 10, kDot / 2 + 10, 3 * kDot / 2 + 30};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(row[i]->position().x, centre + offsets[i]) << "dot " << i;
        // Only a common height is required here; where the row stands is not fixed by this check.
        EXPECT_FLOAT_EQ(row[i]->position().y, row[0]->position().y);
    }
    EXPECT_EQ(whiteDotsShown(lock), 0);

    engine::TextMenuItem* cancel = link(lock, "キャンセル");
    engine::TextMenuItem* hint = link(lock, "ヒント");
    ASSERT_TRUE(cancel && hint);
    // Half the text's height is added because the position is the text's centre, so its lower edge
    // lies 20 above the banner.
    const float linkY = o.y + cancel->contentSize().height / 2 + banner + 20;
    EXPECT_FLOAT_EQ(cancel->position().y, linkY);
    EXPECT_FLOAT_EQ(hint->position().y, linkY);
    // Compares right edges: the cancel text ends where the right column of keys ends, 170 + 65 =
    // 235 right of the 5 key's centre.
    EXPECT_FLOAT_EQ(cancel->position().x + cancel->contentSize().width / 2,
                    five.x + step + kKey / 2);
    // Compares left edges: the hint begins 215 left of the 5 key's centre, 20 inside the left
    // column's outer edge at 235.
    EXPECT_FLOAT_EQ(hint->position().x - hint->contentSize().width / 2,
                    five.x - step - kKey / 2 + 20);
    EXPECT_TRUE(lock->phoneScreenSprite->isVisible());
}

TEST_F(Passcode, TypedDigitsFillTheDotsAndDeleteTakesThemBack) {
    Layer_EnterPassCode* lock = openLock();
    engine::TextMenuItem* item = lock->deleteItem();
    // The underline is a picture stretched to the text's width, so each change between キャンセル and
    // 削除 has to rescale and recentre it. That is why the check is repeated after the text changes.
    auto underlineFits = [&] {
        engine::Node* line = item->findChild(Layer_EnterPassCode::kTagUnderline);
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->contentSize().width * line->scaleX(), item->contentSize().width, 0.01);
        EXPECT_FLOAT_EQ(line->position().x, item->contentSize().width / 2);
    };
    underlineFits();

    // Three digits stay one short of a full code, so nothing is judged and the entry can still be
    // edited.
    type(lock, "473");
    EXPECT_EQ(lock->entry(), "473");
    EXPECT_EQ(whiteDotsShown(lock), 3);
    EXPECT_EQ(item->text(), "削除");
    underlineFits();

    tapLink(lock, item);
    tapLink(lock, item);
    EXPECT_EQ(lock->entry(), "4");
    EXPECT_EQ(whiteDotsShown(lock), 1);
    // Deleting takes from the end, so the dot left filled must be the first one and not just any
    // one.
    EXPECT_TRUE(dots(lock)[0]->findChild(Layer_EnterPassCode::kTagWhiteDot)->isVisible());
    EXPECT_EQ(item->text(), "削除");

    tapLink(lock, item);
    EXPECT_EQ(lock->entry(), "");
    EXPECT_EQ(whiteDotsShown(lock), 0);
    EXPECT_EQ(item->text(), "キャンセル");
    underlineFits();

    tapLink(lock, item);  // the cancel text does nothing
    EXPECT_EQ(lock->entry(), "");
    EXPECT_EQ(item->text(), "キャンセル");
    EXPECT_EQ(lock->parent(), root());
    EXPECT_EQ(completions, 0);
}

TEST_F(Passcode, AWrongCodeVibratesSaysTryAgainAndStartsAFreshEntry) {
    Layer_EnterPassCode* lock = openLock();
    // The fourth digit starts the judging by itself; there is no confirm key to tap.
    type(lock, "1234");
    EXPECT_EQ(lock->entry(), "") << "the entry is emptied when the code is judged";
    // This flag is the input lock: while it is set, taps on keys make their sound but add no
    // digit.
    EXPECT_TRUE(lock->isChangingLayer);
    ASSERT_EQ(engine::Device::instance().record().vibrations, std::vector<double>{0.5});
    ASSERT_NE(tryAgain(lock), nullptr);
    EXPECT_EQ(whiteDotsShown(lock), 4) << "the dots stay while Try Again shows";
    {
        // Try Again stands in the room between the dots and the top row of keys, touching neither.
        engine::Label* label = tryAgain(lock);
        // Positions are centres and y grows upwards, so the lower edge is the centre minus half
        // the height.
        const float labelBottom = label->position().y - label->contentSize().height / 2;
        const float labelTop = label->position().y + label->contentSize().height / 2;
        for (int digit : {1, 2, 3}) {
            engine::ImageButton* top = key(lock, digit);
            ASSERT_NE(top, nullptr);
            EXPECT_LT(top->position().y + top->contentSize().height / 2, labelBottom)
                << "Try Again runs into the top of key " << digit;
        }
        for (engine::Node* dot : dots(lock)) {
            EXPECT_LE(labelTop, dot->position().y - dot->contentSize().height / 2);
        }
    }

    const size_t sounds = buttonSounds();
    type(lock, "47");  // ignored while judging, with the button sound
    EXPECT_EQ(buttonSounds(), sounds + 2);
    EXPECT_EQ(lock->entry(), "");

    // One second is enough for the message to go, the dots to clear and the input lock to open.
    advance(1.0);
    EXPECT_EQ(tryAgain(lock), nullptr);
    EXPECT_EQ(whiteDotsShown(lock), 0);
    EXPECT_FALSE(lock->isChangingLayer);
    EXPECT_EQ(lock->deleteItem()->text(), "キャンセル");

    // A single digit giving "9" and one dot shows that neither 1234 nor the ignored 47 was carried
    // over.
    type(lock, "9");
    EXPECT_EQ(lock->entry(), "9");
    EXPECT_EQ(whiteDotsShown(lock), 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(lock->parent(), root());
}

TEST_F(Passcode, TheRightCodeCompletesOnceAfterHalfASecondAndTheLockGoes) {
    // The lock removes itself during this test, so it is held by a weak reference, which turns
    // null when the node is destroyed. A plain pointer would dangle, and the check for null below
    // would not be possible.
    engine::Weak<engine::Node> lock(openLock());
    engine::Weak<engine::Node> firstDot(dots(static_cast<Layer_EnterPassCode*>(lock.get()))[0]);
    type(static_cast<Layer_EnterPassCode*>(lock.get()), "4736");
    EXPECT_TRUE(static_cast<Layer_EnterPassCode*>(lock.get())->isChangingLayer);
    EXPECT_TRUE(engine::Device::instance().record().vibrations.empty());

    const size_t sounds = buttonSounds();
    type(static_cast<Layer_EnterPassCode*>(lock.get()), "1");  // a fifth digit: the sound only
    EXPECT_EQ(buttonSounds(), sounds + 1);
    EXPECT_EQ(static_cast<Layer_EnterPassCode*>(lock.get())->entry(), "4736");

    // The two advances bracket the half second: nothing has been called after 0.4 s, and the
    // callback has run by 0.6 s.
    advance(0.4);
    EXPECT_EQ(completions, 0);
    advance(0.2);
    EXPECT_EQ(completions, 1);
    harness().advanceFrames(2);
    EXPECT_EQ(lock.get(), nullptr) << "the lock removed itself and was destroyed";
    EXPECT_EQ(firstDot.get(), nullptr) << "the dots went with it";
    // Another second passes to show that no timer is left that would call the callback again.
    advance(1.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(Passcode, AnEmptyCallbackMakesNoLock) {
    // Callers have to check the result, since an empty callback gives null and not a lock.
    EXPECT_EQ(Layer_EnterPassCode::create(nullptr), nullptr);
}

// A story whose second step asks for the code: the tap shows the lock after the fade, taps on
// the lock never reach the story, and the code takes exactly one step.
TEST_F(Passcode, TheStoryWaitsBehindTheLockAndTakesOneStepForTheCode) {
    writeScript("P", {{.action = 8, .condition = 1, .text = "一"},
                      {.action = 8, .condition = 6, .text = "二"},
                      {.action = 8, .condition = 1, .text = "三"}});
    Layer_GamePlay* play = startStory("P", 1);
    advance(1.0);
    tapThroughText();
    advance(0.6);
    Layer_EnterPassCode* lock = nullptr;
    for (engine::Node* child : play->children()) {
        if (auto* found = dynamic_cast<Layer_EnterPassCode*>(child)) lock = found;
    }
    ASSERT_NE(lock, nullptr) << "the tap before a passcode step opens the lock";
    EXPECT_EQ(lock->zOrder(), Layer_GamePlay::kZOverlay);
    advance(0.6);

    // Taps beside the keypad and outside the phone's screen: swallowed by the lock.
    const engine::Vec2 beside = lock->screenOrigin + engine::Vec2{10, lock->screenSize.height / 2};
    for (engine::Vec2 at : {beside, beside, engine::Vec2{20, 20}}) harness().tap(at);
    auto countChildren = [play](auto isIt) {
        int n = 0;
        for (engine::Node* child : play->children()) n += isIt(child);
        return n;
    };
    // Counted straight after the taps, before time is advanced, because a short-lived particle
    // could be gone by the later checks.
    const int particles =
        countChildren([](engine::Node* c) { return c->typeName() == "ParticleEmitter"; });
    // Long enough for a tap that had got through to show its effect; the lock itself took less
    // than this to appear.
    advance(1.2);
    EXPECT_EQ(storedStep(), 1);
    EXPECT_EQ(countChildren(
                  [](engine::Node* c) { return dynamic_cast<Layer_EnterPassCode*>(c) != nullptr; }),
              1)
        << "a tap that reached the story would ask for another lock";
    EXPECT_EQ(particles, 0) << "a tap that reached the story would leave its particle";

    // Typing in two halves shows that the swallowed taps left the entry untouched and that digits
    // add up across pauses.
    type(lock, "47");
    type(lock, "36");
    EXPECT_EQ(lock->entry(), "4736");
    EXPECT_EQ(storedStep(), 1);
    advance(0.6);
    EXPECT_EQ(storedStep(), 2);
    // The lock has removed itself by now, so the old pointer is not used; the story's children are
    // searched by type instead.
    for (engine::Node* child : play->children()) {
        EXPECT_EQ(dynamic_cast<Layer_EnterPassCode*>(child), nullptr);
    }
}

TEST_F(Passcode, PictureOfTheLockInThePhoneFrame) {
    const std::string shots = std::string(HB_BUILD_DIR) + "/passcode-shots";
    std::filesystem::create_directories(shots);
    engine::Node* scene = GameScene::createScene();
    ASSERT_NE(scene, nullptr);
    harness().runScene(scene);
    harness().advanceFrames(2);
    Layer_EnterPassCode* lock = Layer_EnterPassCode::create([] {});
    ASSERT_NE(lock, nullptr);
    // A bare node takes the story player's place, so the picture needs no script.
    engine::Node* play = engine::Node::create();
    scene->addChild(play, 3);
    play->addChild(lock, 10);
    harness().advanceFrames(1);
    auto shoot = [&](const std::string& name) {
        const std::string path = shots + "/" + name + ".png";
        ASSERT_TRUE(harness().screenshot(path));
        // The size floor catches an empty or nearly empty file. It can't tell whether the picture
        // is right, which is left to the eye.
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
    };
    type(lock, "12");
    harness().advanceFrames(2);
    shoot("lock_two_digits");
    type(lock, "34");
    // 1234 is a wrong code, and 0.45 s falls inside the time Try Again is shown; after a full
    // second it would be gone.
    advance(0.45);
    shoot("lock_try_again");
}

}  // namespace
}  // namespace story_test
