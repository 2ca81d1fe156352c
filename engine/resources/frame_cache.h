// FrameCache: the process-wide table of named sprite frames. Sheets (XML property lists as
// texture packers export them, with their texture) add their frames under the sheet's file name;
// a sheet is added once and removed as a whole. Frames handed out stay valid after their sheet
// is removed, since holders share ownership. A plain picture file name ("bg_chat.9.png") that no
// sheet defines resolves to the whole picture as one frame, cached on first use.
//
// Problems in a sheet (malformed property list, missing texture, frames outside the texture) do
// not stop it: what is valid is added and each problem is reported as one line to the problem
// sink (standard error unless replaced).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/sprite_frame.h"
#include "engine/resources/texture.h"

namespace engine {

struct SpriteSheet;

class FrameCache {
  public:
    using ProblemSink = std::function<void(const std::string& line)>;

    static FrameCache& instance();
    FrameCache();

    // Reads the sheet `file` through the search paths and adds its frames. True when the sheet
    // is loaded afterwards (also when it already was); false when the file cannot be read or
    // holds no readable sheet, in which case nothing is recorded.
    bool addSheet(const std::string& file);
    // Adds a sheet from its property-list text with a texture given by the caller (null: the
    // frames are refused). Recorded under `file` like addSheet.
    bool addSheetData(const std::string& file, std::string_view plist,
                      std::shared_ptr<Texture> texture);
    bool isSheetLoaded(const std::string& file) const { return sheets_.count(file) != 0; }
    // Removes the frames that `file` added (and that no later sheet has replaced); harmless when
    // the sheet is not loaded.
    void removeSheet(const std::string& file);

    // The frame called `name`, from a loaded sheet or else from a picture file of that name;
    // null when neither exists.
    std::shared_ptr<SpriteFrame> find(const std::string& name);
    // Adds or replaces one frame by hand; it belongs to no sheet.
    void addFrame(std::shared_ptr<SpriteFrame> frame);

    void clear();  // forgets every sheet, frame and cached picture
    size_t frameCount() const { return frames_.size(); }
    std::vector<std::string> loadedSheets() const;

    void setProblemSink(ProblemSink sink);  // null restores standard error

  private:
    struct Entry {
        std::shared_ptr<SpriteFrame> frame;
        std::string sheet;  // empty for frames added by hand or from picture files
    };

    void report(const std::string& line) const;
    std::shared_ptr<Texture> loadSheetTexture(const std::string& file, const std::string& sheetPath,
                                              const std::string& textureName);
    std::shared_ptr<Texture> loadShared(const std::string& path, std::string* error);
    bool addFrames(const std::string& file, const SpriteSheet& sheet,
                   const std::shared_ptr<Texture>& texture);

    std::map<std::string, Entry, std::less<>> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;  // sheet -> frame names it added
    std::map<std::string, std::weak_ptr<Texture>> textures_;  // resolved path -> live texture
    ProblemSink sink_;
};

}  // namespace engine
