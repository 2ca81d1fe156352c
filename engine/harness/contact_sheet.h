// ContactSheet: many screenshots on one picture, in rows, each shrunk by a whole factor and
// captioned underneath; for tours of a game and storyboards of a scene that a person opens and
// reads at a glance.
#pragma once

#include <string>
#include <vector>

#include "engine/render/offscreen_canvas.h"

namespace engine {

struct ContactSheetLayout {
    int columns = 4;
    int shrink = 2;           // each cell is the screenshot's size divided by this
    int gap = 24;             // pixels between cells and around the sheet
    std::string captionFont;  // a font file found through the resource search paths
    float captionSize = 22;   // pixels
    int captionLines = 2;     // the room under each cell; longer captions are cut
};

class ContactSheet {
  public:
    explicit ContactSheet(ContactSheetLayout layout) : layout_(std::move(layout)) {}

    void add(const CapturedImage& shot, const std::string& caption);
    int cellCount() const { return static_cast<int>(cells_.size()); }
    const std::vector<std::string>& captions() const { return captions_; }

    // Lays the cells out and writes the PNG; false (the reason on stderr) when there is nothing
    // to write or the file cannot be written.
    bool write(const std::string& path) const;

  private:
    ContactSheetLayout layout_;
    std::vector<CapturedImage> cells_;  // already shrunk
    std::vector<std::string> captions_;
};

// `image` shrunk by a whole factor, each pixel the mean of its factor x factor block (so text
// stays smooth, unlike nearest-pixel scaling).
CapturedImage shrinkImage(const CapturedImage& image, int factor);

}  // namespace engine
