// HouseAdClient: the desktop's stand-in for the host's ad network, showing the house ads of the
// content pack. It behaves like a network: each cached ad loads after a delay (or fails to, with
// no fill), its reports reach the listener on the game's thread at the start of a frame, a shown
// interstitial is used up and must be cached again.
//
// Its ads are drawn over the game outside the node tree (an overlay of the stage): the banner
// "home" at the bottom centre, 320 x 50 dp; the interstitial over the whole view with a close
// button in its top right corner (Esc closes it too). While the interstitial shows it holds the
// stage, so the game's clock and input stand still; closing it reports will-dismiss, then
// did-dismiss.
//
// The game's calls into it are also written to the service call record when that is on.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/stage_overlay.h"
#include "game/platform/AdClient.h"

namespace engine {
class Texture;
}

class HouseAdClient : public AdClient, public engine::StageOverlay {
  public:
    enum class Fill { Fill, None, Slow };
    struct Settings {
        Fill fill = Fill::Fill;
        // The banner's size in design units (320 x 50 dp at the host's density).
        std::function<engine::Size()> bannerSize;
    };
    // Seconds a slow network takes to load an ad; the others answer on the next frame.
    static constexpr double kSlowLoadSeconds = 6.0;
    static constexpr const char* kBannerPicture = "house_banner.png";
    static constexpr const char* kInterstitialPicture = "house_interstitial.png";
    static constexpr const char* kClosePicture = "house_close.png";
    static constexpr float kCloseSize = 88;
    static constexpr float kCloseMargin = 24;
    static constexpr const char* kNotReady = "the ad has not loaded";
    static constexpr const char* kNoFill = "no fill";

    // "fill", "none" or "slow".
    static std::optional<Fill> fillFromName(std::string_view name);
    static const char* nameOf(Fill fill);

    explicit HouseAdClient(Settings settings);
    ~HouseAdClient() override;

    // The ad client.
    void initialise() override;
    void cache(const std::string& name) override;
    bool isAvailable(const std::string& name) override;
    void show(const std::string& name) override;
    void setListener(AdListener* listener) override;

    // The stage overlay.
    void advance(double clockSeconds) override;
    void draw(engine::Canvas& canvas) override;
    bool holdsStage() const override { return interstitialShown_; }
    void touchDown(engine::Vec2 design) override;
    void touchUp(engine::Vec2 design) override;
    // Esc (the desktop's back key) closes the interstitial as its close button does.
    void keyPressed(engine::Key key) override;

    // Closes the interstitial as its close button does; false when none is shown.
    bool closeInterstitial();
    bool isBannerShown() const { return bannerShown_; }
    bool isInterstitialShown() const { return interstitialShown_; }
    // Where the close button is, in design units.
    engine::Rect closeButtonRect() const;
    engine::Rect bannerRect() const;

    // What the network was asked and what it did, one event a line ("cache home", "loaded
    // home", "show interstitial_ad", ...), after a line with the fill and each ad's state.
    std::string recordText() const;
    const std::vector<std::string>& events() const { return events_; }

  private:
    enum class State { None, Loading, Loaded, NoFill };
    struct Ad {
        State state = State::None;
        double readyAt = 0;  // the clock's time the load answers at; < 0: on the next frame
    };
    struct Report {
        enum class Kind { Received, Failed, WillPresent, WillDismiss, DidDismiss } kind;
        std::string name;
        std::string message;
    };
    struct Picture {
        std::shared_ptr<engine::Texture> texture;
        bool tried = false;
    };

    bool isLoaded(const std::string& name) const;
    void deliver(const Report& report);
    void drawPicture(engine::Canvas& canvas, Picture& picture, const char* name,
                     engine::Rect where, engine::Color4 fallback);
    void log(const std::string& event) { events_.push_back(event); }

    Settings settings_;
    AdListener* listener_ = nullptr;
    std::map<std::string, Ad> ads_;
    std::vector<Report> pending_;
    std::vector<std::string> events_;
    bool attached_ = false;
    bool bannerShown_ = false;
    bool interstitialShown_ = false;
    bool closePressed_ = false;
    Picture banner_, interstitial_, close_;
};
