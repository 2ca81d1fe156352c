// Utils: the helpers many screens share.
//   - The letter-by-letter reveal of a label (one at a time, reached through getInstance()): a
//     tap shows the rest at once and calls the completion call-back; the call-back is called
//     exactly once per reveal, either at its end or from stopActionText().
//   - Layout metrics from the host's screen: the banner ad's height and pixel-to-design lengths.
//   - Name substitution (replaceAllInString), sprite sheets loaded and removed once, and the
//     store's review prompt.
//
// The label of a reveal is not owned: it is watched through a weak handle, so a label removed
// while its reveal runs ends that reveal without its call-back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/counted.h"
#include "engine/render/label.h"

class Utils {
  public:
    using Callback = std::function<void()>;
    // Axis of convertToOpenGLPoint: kHorizontal (1) is the width; any other value the height.
    using Orientation = int;
    static constexpr Orientation kHorizontal = 1;
    static constexpr Orientation kVertical = 2;

    // The standard banner: 320 by 50 density-independent units.
    static constexpr float kBannerHeightDp = 50.0f;
    // The density the design (750 by 1334) was drawn for, used when the host reports none.
    static constexpr float kDesignDensity = 2.0f;

    static Utils& getInstance();
    Utils(const Utils&) = delete;
    Utils& operator=(const Utils&) = delete;

    // --- the reveal -------------------------------------------------------------------------
    // Reveals the label's text letter by letter at the stored text speed (seconds per letter:
    // each letter waits its index times the speed, then fades in over the speed). A null label
    // or an empty text changes nothing. A reveal already running is superseded: its call-back
    // is dropped without being called.
    void runActionText(engine::Label* label, Callback callback);
    // Shows every letter of the running reveal and calls its call-back (also a stored call-back
    // when no label runs). When the label has gone, its call-back is dropped.
    void stopActionText();
    // A reveal runs and its label still exists.
    bool isRunningActionText() const;
    // A reveal of this very label runs.
    bool isRevealing(const engine::Label* label) const {
        return label != nullptr && isRunningActionText() && actionTextLabel.get() == label;
    }

    // --- metrics ----------------------------------------------------------------------------
    // The banner's height in design units: 50 dp at the host's density, along the height.
    static float getBannerAdHeight();
    // A length in device pixels, in design units along one axis (visible size on that axis
    // divided by the screen's pixels on it). Metrics the host cannot give (not above 0) are
    // replaced: the density by the design's, the screen size by the design's size in dp.
    static float convertToOpenGLPoint(float length, Orientation orientation);

    // --- text, sheets, review ---------------------------------------------------------------
    // Every occurrence of `search` replaced, left to right; the inserted text is not searched
    // again. An empty `search` returns the text unchanged.
    static std::string replaceAllInString(std::string text, const std::string& search,
                                          const std::string& replacement);
    // Loads the sheet's frames unless frames from it are loaded.
    static void loadUpSpriteFrameCached(const std::string& sheet);
    // Removes the sheet's frames if they are loaded; otherwise nothing.
    static void removeSpriteFrameCached(const std::string& sheet);
    // Asks the host for the store's review prompt.
    static void showPopupReview();

  private:
    Utils() = default;
    void completeReveal(uint64_t generation);
    void callAndClear(Callback& slot);

    engine::Weak<engine::Label> actionTextLabel;
    bool revealRunning_ = false;  // a reveal was started and has not ended (its label may be gone)
    Callback actionTextCallback;
    uint64_t revealGeneration_ = 0;  // the current reveal; completions of older ones do nothing
};
