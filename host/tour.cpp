// The tour: playing the game from the caution notice on and picturing each stop the first time
// the screen at rest shows it.
#include "host/tour.h"

#include <algorithm>
#include <iostream>

#include "engine/harness/node_query.h"
#include "game/state/SceneIds.h"
#include "host/picture_run.h"

namespace {

constexpr double kTourSeconds = 1800;  // of the virtual clock: the whole demo story fits
constexpr int kTourMoves = 6000;
constexpr double kTickSeconds = StoryDriver::kTickSeconds;

// Taps the first button whose picture's name starts with `prefix`; false when there is none.
bool tapButton(StoryDriver& driver, engine::Node* screen, const std::string& prefix) {
    for (engine::Node* button : engine::findAllOfType(screen, "ImageButton")) {
        if (button->describe().rfind(prefix, 0) == 0 && button->isVisible())
            return driver.tapNode(button);
    }
    return false;
}

// The move a player makes on the screen at rest; false when the tour has nowhere to go.
bool moveOn(StoryDriver& driver) {
    if (driver.find("Layer_Caution") || driver.find("Layer_ControlsGuide")) {
        driver.tapStory();  // the notice goes by itself, or on a tap; the guide on any tap
        return true;
    }
    if (engine::Node* end = driver.find("Layer_EndGameScene"))
        // on to the next chapter: the pack's main-story button
        return tapButton(driver, end, scene_ids::settings().main.buttonStem);
    if (driver.player()) return driver.moveOn(1);
    if (engine::Node* title = driver.find("Layer_Top"))
        return tapButton(driver, title, "btn_top_start");
    return false;
}

}  // namespace

int runTour(const HostOptions& options) {
    PictureRun run(options);
    if (!run.ready()) {
        std::cerr << "hollowbright: --tour: cannot make a folder for the tour's own store\n";
        return 1;
    }
    StoryDriver& driver = run.driver();
    // Cells of about 375 pixels across, whatever the view size.
    const int viewWidth = options.viewSize ? static_cast<int>(options.viewSize->width) : 750;
    const int shrink = std::max(1, (viewWidth + 187) / 375);
    engine::ContactSheet sheet(
        {.columns = 4, .shrink = shrink, .captionFont = PictureRun::kCaptionFont});
    std::vector<TourStop> stops = tourStops();
    std::vector<bool> seen(stops.size(), false);
    size_t left = stops.size();

    auto picture = [&](size_t i) {
        engine::CapturedImage shot;
        if (run.capture(shot)) sheet.add(shot, stops[i].caption);
        seen[i] = true;
        --left;
    };
    // Stops shown only in passing: pictured once they have shown for their wait.
    std::vector<double> shownFor(stops.size(), 0);
    auto watchPassing = [&] {
        for (size_t i = 0; i < stops.size(); ++i) {
            if (seen[i] || !stops[i].inPassing) continue;
            shownFor[i] = stops[i].reached(driver) ? shownFor[i] + kTickSeconds : 0;
            if (shownFor[i] >= stops[i].wait) picture(i);
        }
    };

    const int64_t lastFrame = run.harness().frame() + static_cast<int64_t>(kTourSeconds * 60);
    for (int move = 0; move < kTourMoves && left > 0 && run.harness().frame() < lastFrame; ++move) {
        driver.settle(1.0, watchPassing);
        for (size_t i = 0; i < stops.size(); ++i) {
            if (seen[i] || stops[i].inPassing || !stops[i].reached(driver)) continue;
            if (stops[i].open) {
                stops[i].open(driver);
                driver.settle();
            }
            run.harness().advanceSeconds(stops[i].wait);
            picture(i);
            if (stops[i].close) {
                stops[i].close(driver);
                driver.settle();
            }
        }
        if (left == 0 || !moveOn(driver)) break;
    }

    for (size_t i = 0; i < stops.size(); ++i)
        if (!seen[i]) std::cout << "tour: not reached: " << stops[i].caption << "\n";
    if (!sheet.write(options.tourFile)) {
        std::cerr << "hollowbright: --tour: cannot write " << options.tourFile << "\n";
        return 1;
    }
    std::cout << "tour: " << sheet.cellCount() << " screens on " << options.tourFile << "\n";
    return 0;
}
