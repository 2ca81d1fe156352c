// Layer_GoogleSearch: the phone's web search page, a scripted search of 3.8 s without input. The
// page with its search form comes up, the query (with the player's name put in) fades into the
// form over 1 s, the search button flashes at 3 s, and the result picture named by the step fades
// in at 3.2 s and slides in from the right edge to cover the page by 3.8 s.
//
// The layer swallows every touch until its sequence ends at 3.8 s, so the story cannot be moved
// on meanwhile; the end is timed by the layer itself, so a result picture missing from the sheets
// (left out as an empty node) never keeps the story stuck. Afterwards taps reach the story and
// the page stays until the story player removes it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/touch.h"
#include "game/base/Layer_Base.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class Layer_GoogleSearch : public Layer_Base {
  public:
    static constexpr int kZPage = 3;
    static constexpr int kZQuery = 4;
    static constexpr int kZResult = 6;
    static constexpr double kQueryFadeSeconds = 1.0;
    static constexpr double kHighlightAtSeconds = 3.0;
    static constexpr double kHighlightSeconds = 0.1;
    static constexpr double kResultAtSeconds = 3.2;
    static constexpr double kResultFadeSeconds = 0.1;
    static constexpr double kResultSlideSeconds = 0.5;
    static constexpr double kSequenceSeconds = kResultAtSeconds + kResultFadeSeconds +
                                               kResultSlideSeconds;  // 3.8 s

    static constexpr const char* kHeaderFrame = "img_webheader.png";
    static constexpr const char* kFormFrame = "bg_webform.png";
    static constexpr const char* kLogoFrame = "img_weblogo.png";
    static constexpr const char* kHighlightFrame = "btn_google_search_pressed.png";
    // The pictures it draws from its first frame, for decoding ahead of the step that opens it.
    static std::vector<std::string> firstFramePictures();
    static constexpr const char* kQueryFont = "fonts/NotoSerifJP-Light.otf";

    static Layer_GoogleSearch* create(const std::string& query, const std::string& resultPicture);
    virtual bool init(const std::string& query, const std::string& resultPicture);

    void constructLayout() override;

    // Inspection.
    bool isSwallowingTouches() const { return touchListener_ && touchListener_->swallows(); }
    engine::Label* queryLabel() const { return queryLabel_; }
    engine::Sprite* form() const { return form_; }
    engine::Sprite* highlight() const { return highlight_; }
    engine::Sprite* result() const { return result_; }

    std::string typeName() const override { return "Layer_GoogleSearch"; }

  private:
    using Layer_Base::init;

    void addPage();
    void startSearch();

    std::string query_;
    std::string resultPicture_;
    engine::Retained<engine::TouchHandler> touchListener_;
    engine::Sprite* form_ = nullptr;
    engine::Sprite* highlight_ = nullptr;
    engine::Label* queryLabel_ = nullptr;
    engine::Sprite* result_ = nullptr;
};
