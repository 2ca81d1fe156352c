// HouseAdClient: loading, showing and closing the house ads, and drawing them over the game.
#include "game/platform/HouseAdClient.h"

#include <sstream>

#include "engine/core/canvas.h"
#include "engine/core/display_text.h"
#include "engine/core/stage.h"
#include "engine/resources/texture.h"
#include "engine/services/service_call_log.h"

namespace {

const char* stateName(int state) {
    static const char* names[] = {"not loaded", "loading", "loaded", "no fill"};
    // The state is used as an index, so the names must stay in the order of the State values;
    // recordText also passes 0 for an ad that was never requested.
    return names[state];
}

// Writes the game's call down when the service call record is on (headless runs).
void noteCall(const std::string& what) {
    engine::ServiceCallLog& calls = engine::ServiceCallLog::instance();
    if (calls.isOn()) calls.note("ad " + what);
}

}  // namespace

std::optional<HouseAdClient::Fill> HouseAdClient::fillFromName(std::string_view name) {
    if (name == "fill") return Fill::Fill;
    if (name == "none") return Fill::None;
    if (name == "slow") return Fill::Slow;
    return std::nullopt;
}

const char* HouseAdClient::nameOf(Fill fill) {
    switch (fill) {
        case Fill::Fill:
            return "fill";
        case Fill::None:
            return "none";
        case Fill::Slow:
            return "slow";
    }
    return "fill";
}

HouseAdClient::HouseAdClient(Settings settings) : settings_(std::move(settings)) {
    // A default is filled in here so that bannerRect can call bannerSize without testing it.
    if (!settings_.bannerSize) settings_.bannerSize = [] { return engine::Size{640, 100}; };
}

HouseAdClient::~HouseAdClient() {
    // The stage was given a plain pointer to this object, so it has to be withdrawn before the
    // object goes.
    if (attached_) engine::Stage::instance().removeOverlay(this);
}

void HouseAdClient::initialise() {
    noteCall("initialise");
    log("initialise");
    // The flag keeps a repeated initialise from adding the overlay twice, and tells the destructor
    // whether there is anything to remove.
    if (!attached_) engine::Stage::instance().addOverlay(this);
    attached_ = true;
}

// An ad already loading or loaded stays as it is; one that failed is asked for again.
void HouseAdClient::cache(const std::string& name) {
    noteCall("cache " + engine::quotedText(name));
    log("cache " + name);
    // The first request for a name creates its entry here. Nothing is reported yet: advance
    // settles the load and queues the outcome.
    Ad& ad = ads_[name];
    if (ad.state == State::Loading || ad.state == State::Loaded) return;
    ad.state = State::Loading;
    const double now = engine::Stage::instance().clock().now();
    // -1 lies before any clock time, so the next advance settles the ad. A slow fill asked for at
    // 10 s is settled by the first advance at or after 10 + kSlowLoadSeconds.
    ad.readyAt = settings_.fill == Fill::Slow ? now + kSlowLoadSeconds : -1;
}

bool HouseAdClient::isAvailable(const std::string& name) {
    // The state test lives in isLoaded, which writes no record, so show can use it without noting
    // a query the game did not make.
    const bool available = isLoaded(name);
    noteCall("available " + engine::quotedText(name) + (available ? " yes" : " no"));
    return available;
}

bool HouseAdClient::isLoaded(const std::string& name) const {
    // Uses find, not [], so asking about an unknown name adds no entry for it.
    auto found = ads_.find(name);
    return found != ads_.end() && found->second.state == State::Loaded;
}

void HouseAdClient::setListener(AdListener* listener) {
    noteCall(listener ? "listener set" : "listener cleared");
    // Queued reports are not tied to a listener: they go to whichever one is set when advance
    // delivers them, and are dropped if it is null.
    listener_ = listener;
}

void HouseAdClient::show(const std::string& name) {
    noteCall("show " + engine::quotedText(name));
    log("show " + name);
    if (!isLoaded(name)) {
        // Queued rather than delivered, so the listener is never called from inside its own call
        // to show.
        pending_.push_back({Report::Kind::Failed, name, kNotReady});
        return;
    }
    // Showing the banner does not use it up: it stays loaded, no report is queued, and a second
    // show changes nothing.
    if (name == kBannerAd) {
        bannerShown_ = true;
        return;
    }
    // One full-screen ad at a time. A second show while one is up leaves the other ad loaded and
    // queues nothing.
    if (interstitialShown_) return;
    // A full-screen ad is used up by showing it.
    ads_[name].state = State::None;
    interstitialShown_ = true;
    // Forgets any earlier press, so a release can close the ad only after a new press on its
    // button.
    closePressed_ = false;
    pending_.push_back({Report::Kind::WillPresent, name, {}});
}

void HouseAdClient::keyPressed(engine::Key key) {
    if (key == engine::Key::Escape) closeInterstitial();
}

bool HouseAdClient::closeInterstitial() {
    // Escape and the close button both end here, so a call with nothing on screen must be harmless
    // and queue no reports.
    if (!interstitialShown_) return false;
    log(std::string("close ") + kInterstitialAd);
    interstitialShown_ = false;
    // The order matters to the listener: "will dismiss" comes before "did dismiss", and both
    // arrive with the next delivery, when the ad is already off the screen.
    pending_.push_back({Report::Kind::WillDismiss, kInterstitialAd, {}});
    pending_.push_back({Report::Kind::DidDismiss, kInterstitialAd, {}});
    return true;
}

// Loads are settled before the queue is emptied, so an ad that becomes ready in this call is also
// reported in this call.
void HouseAdClient::advance(double clockSeconds) {
    for (auto& [name, ad] : ads_) {
        if (ad.state != State::Loading || ad.readyAt > clockSeconds) continue;
        if (settings_.fill == Fill::None) {
            ad.state = State::NoFill;
            log("no fill " + name);
            pending_.push_back({Report::Kind::Failed, name, kNoFill});
        } else {
            ad.state = State::Loaded;
            log("loaded " + name);
            pending_.push_back({Report::Kind::Received, name, {}});
        }
    }
    // Reports made while delivering (a listener showing or caching) wait for the next frame.
    std::vector<Report> batch;
    // Taking the whole queue first also keeps the loop valid: a listener that calls show adds to
    // pending_, which could move its elements while they were being walked.
    batch.swap(pending_);
    for (const Report& report : batch) deliver(report);
}

void HouseAdClient::deliver(const Report& report) {
    // The test is made for each report, so a listener that clears itself during one report
    // receives none of the rest of the batch.
    if (listener_ == nullptr) return;
    switch (report.kind) {
        case Report::Kind::Received:
            listener_->adViewDidReceiveAd(report.name);
            break;
        case Report::Kind::Failed:
            listener_->adViewDidFailToReceiveAdWithError(report.name, report.message);
            break;
        case Report::Kind::WillPresent:
            listener_->adViewWillPresentScreen(report.name);
            break;
        case Report::Kind::WillDismiss:
            listener_->adViewWillDismissScreen(report.name);
            break;
        case Report::Kind::DidDismiss:
            listener_->adViewDidDismissScreen(report.name);
            break;
    }
}

// --- drawing and touches --------------------------------------------------------------------

engine::Rect HouseAdClient::bannerRect() const {
    const engine::Size view = engine::Stage::instance().designSize();
    const engine::Size banner = settings_.bannerSize();
    // Centred along the bottom edge, where y is 0. A 640 wide banner in a 750 wide view starts at
    // x = 55.
    return {(view.width - banner.width) / 2, 0, banner.width, banner.height};
}

engine::Rect HouseAdClient::closeButtonRect() const {
    const engine::Size view = engine::Stage::instance().designSize();
    // The top right corner, since y grows upwards. Drawing and touch tests share this rectangle,
    // so what is seen is what can be pressed.
    return {view.width - kCloseMargin - kCloseSize, view.height - kCloseMargin - kCloseSize,
            kCloseSize, kCloseSize};
}

void HouseAdClient::draw(engine::Canvas& canvas) {
    // Later pictures cover earlier ones, so the order is banner, full-screen ad, close button.
    if (bannerShown_) drawPicture(canvas, banner_, kBannerPicture, bannerRect(), {40, 90, 160, 255});
    if (interstitialShown_) {
        const engine::Size view = engine::Stage::instance().designSize();
        drawPicture(canvas, interstitial_, kInterstitialPicture, {0, 0, view.width, view.height},
                    {20, 30, 60, 255});
        drawPicture(canvas, close_, kClosePicture, closeButtonRect(), {230, 230, 230, 255});
    }
}

// The picture stretched over `where`; a plain rectangle of the fallback colour when the content
// pack has no such picture.
void HouseAdClient::drawPicture(engine::Canvas& canvas, Picture& picture, const char* name,
                                engine::Rect where, engine::Color4 fallback) {
    // The load is tried once per picture, whatever the result. Otherwise a missing picture would
    // be looked for again on every frame.
    if (!picture.tried) {
        picture.tried = true;
        picture.texture = engine::Texture::load(name);
    }
    engine::Quad quad;
    // Corners run from the lower left through lower right and upper right to upper left; the
    // texels below must follow the same order.
    quad.corners[0] = {where.minX(), where.minY()};
    quad.corners[1] = {where.maxX(), where.minY()};
    quad.corners[2] = {where.maxX(), where.maxY()};
    quad.corners[3] = {where.minX(), where.maxY()};
    if (!picture.texture) {
        quad.color = fallback;
        canvas.drawQuads(nullptr, &quad, 1);
        return;
    }
    const float w = static_cast<float>(picture.texture->width());
    const float h = static_cast<float>(picture.texture->height());
    // Texel rows count from the top of the picture while y grows upwards, so the lower corners
    // take h. Swapping them would draw it upside down.
    quad.texels[0] = {0, h};
    quad.texels[1] = {w, h};
    quad.texels[2] = {w, 0};
    quad.texels[3] = {0, 0};
    quad.color = {255, 255, 255, 255};
    const engine::PixelSource source = picture.texture->pixelSource();
    canvas.drawQuads(&source, &quad, 1);
}

void HouseAdClient::touchDown(engine::Vec2 design) {
    // Set on every press, so one that lands elsewhere also clears what an earlier press left.
    closePressed_ = interstitialShown_ && closeButtonRect().contains(design);
}

void HouseAdClient::touchUp(engine::Vec2 design) {
    // Press and release must both fall on the button; sliding off before letting go cancels the
    // close.
    const bool onClose = closePressed_ && closeButtonRect().contains(design);
    closePressed_ = false;
    if (onClose) closeInterstitial();
}

std::string HouseAdClient::recordText() const {
    std::ostringstream text;
    // With a filled and shown banner and no full-screen ad requested, the first line reads "ads:
    // fill; home loaded; interstitial_ad not loaded; banner shown". The logged events follow, one
    // to an indented line.
    text << "ads: " << nameOf(settings_.fill);
    for (const char* name : {kBannerAd, kInterstitialAd}) {
        // Only the two configured ads are listed here; one cached under another name shows up in
        // the event lines alone.
        auto found = ads_.find(name);
        const int state = found == ads_.end() ? 0 : static_cast<int>(found->second.state);
        text << "; " << name << " " << stateName(state);
    }
    text << (bannerShown_ ? "; banner shown" : "; banner not shown");
    text << (interstitialShown_ ? "; interstitial shown" : "") << "\n";
    for (const std::string& event : events_) text << "  " << event << "\n";
    return text.str();
}
