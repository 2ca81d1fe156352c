// The tour's stops. To show a new screen, add a row: its caption and how to tell it is on screen
// (a node of its type, usually); the tour pictures it the first time the story brings it up.
#include "engine/harness/node_query.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/phone/Layer_ListTwitterTweet.h"
#include "game/screens/Layer_Caution.h"
#include "host/tour.h"

namespace {

// The step on screen is of one of these kinds.
std::function<bool(StoryDriver&)> stepOfKind(std::vector<ActionId> kinds) {
    // The kinds are captured by copy because the returned function outlives this call's parameter.
    return [kinds](StoryDriver& driver) {
        Layer_GamePlay* play = driver.player();
        if (play == nullptr || !play->currentAction) return false;
        for (ActionId kind : kinds)
            if (play->currentAction->getActionId() == kind) return true;
        return false;
    };
}

// A node of this type is on screen.
std::function<bool(StoryDriver&)> screenOfType(std::string type) {
    return [type](StoryDriver& driver) { return driver.find(type) != nullptr; };
}

}  // namespace

std::vector<TourStop> tourStops() {
    using K = ActionId;
    std::vector<TourStop> stops;
    stops.push_back({"Caution notice", [](StoryDriver& d) {
                         engine::Node* caution = d.find("Layer_Caution");
                         return caution != nullptr &&
                                caution->findChild(Layer_Caution::kTagCautionImage) != nullptr;
                     }});
    // The first launch's guide to the controls stands over the title until any input.
    stops.push_back({"Controls guide (first launch)", screenOfType("Layer_ControlsGuide"), {},
                     [](StoryDriver& d) { d.tapStory(); }});
    stops.push_back({"Title screen", [](StoryDriver& d) {
                         return d.find("Layer_Top") != nullptr &&
                                d.find("Layer_ControlsGuide") == nullptr;
                     }});
    stops.push_back({"Chapter title card", [](StoryDriver& d) {
                         Layer_GamePlay* play = d.player();
                         engine::Node* card =
                             play ? play->findChild(Layer_GamePlay::kTagTitleCard) : nullptr;
                         return card != nullptr && !card->children().empty();
                     }});
    stops.push_back({"Veil: narration, letter by letter", stepOfKind({K::MaskNarration})});
    stops.push_back({"Talk step: name, text box, background", stepOfKind({K::Talk})});
    stops.push_back({"Talk step with silhouettes", [](StoryDriver& d) {
                         Layer_GamePlay* play = d.player();
                         return stepOfKind({ActionId::Talk})(d) && play->silhouetteSpriteOne &&
                                play->silhouetteSpriteOne->isVisible();
                     }});
    stops.push_back({"Pause menu over the story", stepOfKind({K::Talk}),
                     [](StoryDriver& d) {
                         Layer_GamePlay* play = d.player();
                         d.tapNode(play ? play->findChild(Layer_GamePlay::kTagPauseButton)
                                        : nullptr);
                     },
                     [](StoryDriver& d) {
                         engine::Node* menu = d.find("Layer_PauseGame");
                         for (engine::Node* button : engine::findAllOfType(menu, "ImageButton"))
                             if (button->describe() == "btn_popupclose.png") {
                                 d.tapNode(button);  // the menu goes: stop looking
                                 return;
                             }
                     }});
    stops.push_back({"Chat notification", [](StoryDriver& d) {
                         Layer_GamePlay* play = d.player();
                         return stepOfKind({ActionId::ChatNotification})(d) &&
                                play->lineNotification != nullptr &&
                                play->lineNotification->isVisible();
                     }});
    stops.push_back({"Full-screen picture", stepOfKind({K::ShowPicture})});
    stops.push_back({"Veil: text over the stage", stepOfKind({K::MaskText})});
    stops.push_back({"End of chapter", screenOfType("Layer_EndGameScene")});
    stops.push_back({"Choice: the question and two buttons",
                     [](StoryDriver& d) {
                         Layer_GamePlay* play = d.player();
                         return play != nullptr &&
                                play->findChild(Layer_GamePlay::kTagChoice) != nullptr;
                     },
                     {},
                     {},
                     3.0});
    stops.push_back(
        {"Coloured veil",
         stepOfKind({K::MaskNarrationPink, K::MaskNarrationOrange, K::MaskNarrationBlue,
                     K::MaskNarrationGreen, K::MaskNarrationPurple, K::MaskTextPink,
                     K::MaskTextOrange, K::MaskTextBlue, K::MaskTextGreen, K::MaskTextPurple})});
    // The phone apps, by the screens that show them.
    stops.push_back({"Phone: chat", screenOfType("Layer_LineMessageDetail")});
    stops.push_back({"Phone: chat list", screenOfType("Layer_ListLineMessage")});
    // The home screen shows only while the story goes from one app to another.
    stops.push_back({"Phone: home screen", screenOfType("Layer_SelectApp"), {}, {}, 0.5, true});
    // Past the timeline's splash, to its posts.
    stops.push_back({"Phone: timeline",
                     screenOfType("Layer_ListTwitterTweet"),
                     {},
                     {},
                     Layer_ListTwitterTweet::kSplashSeconds});
    stops.push_back({"Phone: web search", screenOfType("Layer_GoogleSearch")});
    stops.push_back({"Phone: passcode lock", screenOfType("Layer_EnterPassCode")});
    return stops;
}
