// Layout_Profile: one character's page of the profile screen: the portrait on the right, the
// name (its first letter in the character's colour) over a white rule, the subtitle under it,
// and a scrolling text of the description and, when there is one, a further paragraph. The
// name, the subtitle and the text are invisible until animateProfile() fades them in one after
// another; a page fades in once and then stays visible.
#pragma once

#include <string>

#include "engine/core/counted.h"
#include "game/base/Layout_Base.h"
#include "game/screens/ProfileData.h"

namespace engine {
class Label;
class ScrollArea;
}  // namespace engine

class Layout_Profile : public Layout_Base {
  public:
    static constexpr double kFadeSeconds = 0.5;
    static constexpr double kSubtitleDelay = 0.8;
    static constexpr double kTextDelay = 1.6;

    static Layout_Profile* create(ProfileData* data, float width, float height,
                                  float bottomMargin);
    virtual bool init(ProfileData* data, float width, float height, float bottomMargin);

    void constructLayout() override;
    // Fades the texts in, the first time only.
    void animateProfile();
    bool hasFaded() const { return faded_; }

    engine::Label* nameLabel() const { return nameLabel_; }
    engine::Label* subtitleLabel() const { return subtitleLabel_; }
    engine::ScrollArea* textView() const { return textView_; }
    std::string typeName() const override { return "Layout_Profile"; }

  private:
    using Layout_Base::init;

    float width_ = 0;
    float height_ = 0;
    float bottomMargin_ = 0;
    engine::Retained<ProfileData> data_;
    engine::Label* nameLabel_ = nullptr;
    engine::Label* subtitleLabel_ = nullptr;
    engine::ScrollArea* textView_ = nullptr;
    bool faded_ = false;
};
