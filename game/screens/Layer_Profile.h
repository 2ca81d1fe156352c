// Layer_Profile: the character profiles, one page per data row of "profile.csv", turned by
// swiping or by the page buttons. It opens over the title screen or over the passcode lock (the
// lock's hint), both times inside a screen change: the opener adds it at the change's midpoint
// (tag 117, z-order 6) and calls animateProfile() at its end, which fades the first page's texts
// in. Every other page fades in when a turn ends on it for the first time. Its back button
// removes it at the midpoint of a screen change, uncovering whatever lay beneath, and asks a
// story beneath for its music again ("name_event_replay_bgm"), as the menu music played here.
//
// Made through createScreen<Layer_Profile>() (no create of its own).
#pragma once

#include "game/base/Layer_Base.h"

namespace engine {
class ImageButton;
class PagedArea;
enum class PageEvent;
}  // namespace engine
class Layout_Profile;

class Layer_Profile : public Layer_Base {
  public:
    static constexpr const char* kSheet = "novel_profile_0001.plist";
    static constexpr int kTag = 117;
    static constexpr int kZInOpener = 6;
    static constexpr int kZPages = 3;
    static constexpr int kZControls = 5;
    static constexpr const char* kEventReplayBgm = "name_event_replay_bgm";

    void loadSpriteFrameCached() override;
    void removeSpriteFrameCached() override;
    void constructLayout() override;

    // Fades in the texts of the page on screen (once per page).
    void animateProfile();
    void onClickNextPageMenu(engine::Node* sender);
    void onClickPreviousPageMenu(engine::Node* sender);
    void pageViewEvent(engine::PagedArea* sender, engine::PageEvent type);
    void onClickBackMenu(engine::Node* sender);

    engine::PagedArea* pageView() const { return pageView_; }
    engine::ImageButton* nextButton() const { return next_; }
    engine::ImageButton* previousButton() const { return previous_; }
    Layout_Profile* page(int index) const;
    std::string typeName() const override { return "Layer_Profile"; }

  private:
    bool pageTurning_ = false;
    engine::PagedArea* pageView_ = nullptr;
    engine::ImageButton* next_ = nullptr;
    engine::ImageButton* previous_ = nullptr;
};

// The opening both openers share: a screen change on `opener`, a new profile screen added to it
// at the midpoint, its first page faded in at the end.
void openProfilesOver(Layer_Base* opener);
