// The code that opens the passcode lock: a stored code that no keypad entry could equal falls
// back to the game's own, so a story can never be locked for good.
#include <gtest/gtest.h>

#include "game/phone/Layer_EnterPassCode.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

class PasscodeCode : public MenusTest {};

TEST_F(PasscodeCode, OnlyFourAsciiDigitsReplaceTheDefault) {
    EXPECT_EQ(Layer_EnterPassCode::expectedPasscode(), "4736") << "nothing stored";
    const std::pair<std::string, std::string> cases[] = {
        {"1234", "1234"}, {"0000", "0000"},      {"", "4736"},     {"123", "4736"},
        {"12345", "4736"}, {"12a4", "4736"},     {"12 4", "4736"}, {"４７３６", "4736"},
        {"-123", "4736"},  {std::string("12\0" "4", 4), "4736"},
    };
    for (const auto& [stored, expected] : cases) {
        game().setPasscode(stored);
        EXPECT_EQ(Layer_EnterPassCode::expectedPasscode(), expected) << stored;
    }
}

TEST_F(PasscodeCode, TheDefaultOpensALockWhoseStoredCodeIsUnusable) {
    game().setPasscode("abcd");
    int opened = 0;
    auto* lock = Layer_EnterPassCode::create([&opened] { ++opened; });
    root()->addChild(lock, 10);
    advance(0.1);
    for (char digit : std::string("4736")) {
        for (engine::Node* child : lock->children()) {
            auto* key = dynamic_cast<engine::ImageButton*>(child);
            if (key && key->actionTag() == digit - '0') {
                tapNode(key);
                break;
            }
        }
    }
    advance(0.6);
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace menus_test
