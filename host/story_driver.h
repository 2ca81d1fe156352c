// StoryDriver: plays the running game headless as a player would, for the tour and the
// storyboard. It finds the story player on the stage, brings the screen to rest (screen changes
// over, a running text completed by a tap, buttons slid in) and makes the one move a player makes
// on the step on screen: a tap on the story, a tap on the chosen button of a choice, the stored
// code typed on the lock's keypad.
#pragma once

#include <functional>
#include <string>

#include "engine/harness/harness.h"
#include "game/storydata/ActionNames.h"

class Layer_GamePlay;

class StoryDriver {
  public:
    explicit StoryDriver(engine::Harness& harness) : harness_(harness) {}

    // The time settle() lets run between two looks at the screen.
    static constexpr double kTickSeconds = 0.1;

    // The story player in the running scene; null when none is there.
    Layer_GamePlay* player() const;
    // The first node of that type in the running scene, depth first; null when none.
    engine::Node* find(const std::string& typeName) const;

    // Lets time run until the screen rests: no screen change running or waiting, no text being
    // revealed (a tap completes it where a tap is taken), then `quiet` seconds more for what
    // slides and fades in; a step or screen that comes meanwhile starts the quiet again. Gives
    // up after 15 seconds. `eachTick`, when given, is called after every tick of time, for what
    // shows only while the story passes by (a screen the story opens and leaves by itself).
    void settle(double quiet = 1.0, const std::function<void()>& eachTick = {});

    // The player's move on the step on screen; `choice` (1 or 2) picks the choice's button.
    // Returns false when there is nothing to do (no story player).
    bool moveOn(int choice);

    // A tap on the middle of a node, as a finger would; false for a null node.
    bool tapNode(engine::Node* node);
    // A tap on the story, above the text box and away from its buttons.
    void tapStory();

    // "2章.csv row 3: Talk" for the step on screen; empty without a story player.
    std::string stepCaption() const;
    // The scene, row and kind of the step on screen, to tell when the story moved.
    std::string stepKey() const;

  private:
    // Taps the stored passcode on the lock's keypad.
    void typeStoredCode(engine::Node* lock);

    engine::Harness& harness_;
};
