// The web search page: the page, the query, the button flash and the sliding result.
#include "game/phone/Layer_GoogleSearch.h"

#include "engine/core/action.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "game/base/PlayerName.h"
#include "game/base/SpriteOrEmpty.h"

namespace act = engine::act;

namespace {

// Lays out a search page and then plays it as separate timed chains, one for each moving piece and
// one for the layer itself. addPage must run before startSearch, which uses the pointers it fills
// without checking them. The pieces share no state while they run; their delays alone keep them in
// step, so a change to one duration has to be matched in the others.
constexpr float kQueryFontSize = 30;
constexpr float kLogoGap = 50;

}  // namespace

std::vector<std::string> Layer_GoogleSearch::firstFramePictures() {
    return {kHeaderFrame, kFormFrame, kLogoFrame, kHighlightFrame};
}

Layer_GoogleSearch* Layer_GoogleSearch::create(const std::string& query,
                                               const std::string& resultPicture) {
    return engine::createAutoreleased<Layer_GoogleSearch>(query, resultPicture);
}

bool Layer_GoogleSearch::init(const std::string& query, const std::string& resultPicture) {
    query_ = query;
    resultPicture_ = resultPicture;
    return Layer_Base::init();
}

void Layer_GoogleSearch::constructLayout() {
    Layer_Base::constructLayout();

    // Kept in a member so that the last step of the sequence can switch the swallowing off.
    touchListener_ = swallowEveryTouch();

    screenCover->setColor({255, 255, 255});
    screenCover->setVisible(true);
    addPage();
    startSearch();
}

void Layer_GoogleSearch::addPage() {
    const float x0 = screenOrigin.x, y0 = screenOrigin.y;
    const float w = screenSize.width, h = screenSize.height;

    engine::Sprite* header = spriteOrEmpty(kHeaderFrame);
    header->setPosition(x0 + w / 2, y0 + h - header->contentSize().height / 2);
    addChild(header, kZPage);

    form_ = spriteOrEmpty(kFormFrame);
    const engine::Size formSize = form_->contentSize();
    form_->setPosition(x0 + w / 2, y0 + h / 2 + formSize.height);
    addChild(form_, kZPage);

    engine::Sprite* logo = spriteOrEmpty(kLogoFrame);
    logo->setPosition(x0 + w / 2, form_->position().y + formSize.height / 2 +
                                      logo->contentSize().height / 2 + kLogoGap);
    addChild(logo, kZPage);

    highlight_ = spriteOrEmpty(kHighlightFrame);
    highlight_->setPosition(formSize.width - highlight_->contentSize().width / 2,
                            formSize.height / 2);
    highlight_->setOpacity(0);
    form_->addChild(highlight_);

    queryLabel_ = engine::Label::create("", kQueryFont, kQueryFontSize);
    const float queryRoom = formSize.width - 2 * (highlight_->contentSize().width + 10);
    engine::fitTextToWidth(*queryLabel_, withPlayerName(query_), kQueryFont,
                           nameLimits(kQueryFontSize, queryRoom));
    queryLabel_->setTextColor({0, 0, 0, 255});
    queryLabel_->setPosition(form_->position());
    addChild(queryLabel_, kZQuery);

    result_ = spriteOrEmpty(resultPicture_ + ".png");
    result_->setPosition(x0 + w + result_->contentSize().width / 2, y0 + h / 2);
    result_->setOpacity(0);
    addChild(result_, kZResult);
}

void Layer_GoogleSearch::startSearch() {
    const engine::Vec2 centre{screenOrigin.x + screenSize.width / 2,
                              screenOrigin.y + screenSize.height / 2};
    queryLabel_->setOpacity(0);
    queryLabel_->startAction(act::fadeIn(kQueryFadeSeconds));
    // The highlight is fully lit at 3.1 s, and the fade-out of zero length then clears it at once.
    highlight_->startAction(act::chain({act::delay(kHighlightAtSeconds),
                                        act::fadeIn(kHighlightSeconds), act::fadeOut(0)}));
    // The fade-in happens while the picture is still outside the screen, so what the player sees
    // is the slide.
    result_->startAction(act::chain({act::delay(kResultAtSeconds), act::fadeIn(kResultFadeSeconds),
                                     act::moveTo(kResultSlideSeconds, centre)}));
    // The page lets taps through when its own sequence ends, whatever became of the pictures.
    startAction(act::chain({act::delay(kSequenceSeconds), act::call([this] {
                                if (touchListener_) touchListener_->setSwallows(false);
                            })}));
}
