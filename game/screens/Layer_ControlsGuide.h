// Layer_ControlsGuide: a short guide to the controls over a dimmed screen: what reads on, opens
// the menu and the log, skips, reads by itself, hides the text box, steps back, and saves and loads at once,
// each with its tap or click and its key. Any tap, click or key closes it (and does nothing
// else). It stands over the title on the first launch, after the caution notice, and is opened
// again from the accessibility page.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/base/Layer_Base.h"

class Layer_ControlsGuide : public Layer_Base {
  public:
    static constexpr const char* kTitle = "操作ガイド";
    static constexpr const char* kCloseNote = "タップまたはキーで閉じる";
    static constexpr unsigned char kDimOpacity = 225;
    static constexpr int kZText = 3;
    // Over the title's buttons and the screens it opens.
    static constexpr int kZOverScreen = 20;

    static Layer_ControlsGuide* create();
    void constructLayout() override;

    // Closes the guide (a tap anywhere, or any key on the desktop).
    void close();

    // What each control does, and how it is given: the rows the guide shows.
    static const std::vector<std::pair<std::string, std::string>>& rows();
    // Queues the glyphs of the guide's texts as idle work, so the frame that opens it does not
    // wait for the font library.
    static void prepareTextsAhead();

    std::string typeName() const override { return "Layer_ControlsGuide"; }
};
