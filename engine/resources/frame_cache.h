// FrameCache: the process-wide table of named sprite frames. Sheets (XML property lists as
// texture packers export them, with their texture) add their frames under the sheet's file name;
// a sheet is added once and removed as a whole. Frames handed out stay valid after their sheet
// is removed, since holders share ownership. A plain picture file name ("bg_chat.9.png") that no
// sheet defines resolves to the whole picture as one frame, cached on first use.
//
// Adding a sheet reads its frames at once but not its pixels: the texture's size comes from the
// picture file's header and its pixels are decoded when first drawn, or earlier on the decode
// pool when asked to prefetch them. A removed sheet whose pixels were decoded is kept aside, up
// to a budget of decoded bytes (the oldest kept sheet goes first), so adding it again costs no
// reading and no decoding of what it still holds; sheets about to be added can be prepared the
// same way ahead of time. Uploads of a kept sheet are let go as any picture's are once it is not
// drawn a while (unless wanted, see Texture): a kept sheet keeps only what was prepared.
//
// A sheet of several frames is cut into parts: each frame becomes a texture of its own part of
// the file. Only the parts drawn are decoded and kept, and a part is uploaded without its sheet
// beside it; the parts asked for together are decoded in one pass over the file.
//
// Problems in a sheet (malformed property list, missing texture, frames outside the texture) do
// not stop it: what is valid is added and each problem is reported as one line to the problem
// sink (standard error unless replaced).
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/sprite_frame.h"
#include "engine/resources/sprite_sheet.h"
#include "engine/resources/texture.h"

namespace engine {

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

    // Starts decoding the pixels of a loaded sheet, or of the sheets holding loaded frames of
    // these names, on the decode pool (`first`: before other queued work).
    void prefetchSheet(const std::string& file, bool first = false);
    void prefetchFrames(const std::vector<std::string>& names, bool first = false);
    // The pictures the next screens draw: a new round of wanted pictures (see Texture) of these
    // frames, prefetched; `withTheirSheets` are frames of screens that draw more of their sheets
    // than they name: the other frames of those sheets are decoded beside them, unwanted (they
    // go at the next round unless drawn). Uploads of pictures wanted before and not now go once
    // unused a while; their decoded pixels never drawn (in loaded and kept sheets) go at once.
    void wantOnlyFrames(const std::vector<std::string>& names,
                        const std::vector<std::string>& withTheirSheets = {});
    // Marks the pictures of a loaded sheet as resident: once uploaded, canvases keep them however
    // long they go unused, so a screen drawn from it after a long while needs no new decode.
    void keepSheetResident(const std::string& file);
    // Ahead of adding `files`: reads each one not loaded yet and starts decoding the pixels of
    // those that hold one of `frames`; they are kept aside as removed sheets are, so adding them
    // later finds them read and decoded (or on the way).
    void prepareSheets(const std::vector<std::string>& files,
                       const std::vector<std::string>& frames);

    // The decoded bytes (width x height x 4 of each texture) that removed and prepared sheets
    // may keep; the oldest go first beyond it. 0 keeps none.
    void setKeptSheetBudget(size_t bytes);
    size_t keptSheetBudget() const { return keptBudget_; }
    size_t keptSheetBytes() const { return keptBytes_; }
    bool isSheetKept(const std::string& file) const;
    static constexpr size_t kDefaultKeptSheetBudget = size_t{32} << 20;

    void clear();  // forgets every sheet, frame, kept sheet and cached picture
    size_t frameCount() const { return frames_.size(); }
    std::vector<std::string> loadedSheets() const;

    void setProblemSink(ProblemSink sink);  // null restores standard error

  private:
    struct Entry {
        std::shared_ptr<SpriteFrame> frame;
        std::string sheet;  // empty for frames added by hand or from picture files
    };

    // The texture of a frame's part of its sheet, and where that part lies in the sheet.
    struct FramePart {
        std::shared_ptr<Texture> texture;
        int x = 0, y = 0;
    };
    // A sheet read from its file: its frames and its (maybe not yet decoded) texture.
    struct ReadSheet {
        std::string file;   // the name it was asked for
        std::string path;   // resolved property-list file
        std::string stamp;  // size and time stamp of that file when read
        SpriteSheet sheet;
        std::shared_ptr<Texture> texture;  // null when the sheet has none that could be read
        // For a sheet cut into parts, the part of each frame (in the order of sheet.frames);
        // empty when the frames share `texture`.
        std::vector<FramePart> parts;
        size_t bytes = 0;  // what it counts against the budget while kept

        // The textures its frames draw from.
        std::vector<Texture*> pictures() const;
        bool anyDecodedOrOnItsWay() const;
        size_t decodedBytes() const;  // of the pictures decoded or on their way
    };
    struct LoadedSheet {
        ReadSheet read;
        std::vector<std::string> frames;  // frame names it added
    };

    void report(const std::string& line) const;
    std::optional<ReadSheet> readSheet(const std::string& file, bool reportMissing);
    // The kept sheet `file` as its file is now, taken out of the kept list; nullopt when none.
    std::optional<ReadSheet> takeKept(const std::string& file);
    void keep(ReadSheet read);
    // Lets the pictures of every loaded and kept sheet drop the decoded pixels nobody wants.
    void letGoOfUnwantedPixels();
    void trimKept();
    std::shared_ptr<Texture> loadSheetTexture(const std::string& file, const std::string& sheetPath,
                                              const std::string& textureName);
    std::shared_ptr<Texture> loadShared(const std::string& path, std::string* error);
    static std::vector<FramePart> cutIntoParts(const ReadSheet& read);
    // A deferred texture for each of `parts` of the sheet's picture, and each frame's (the
    // frame's part is parts[partOf[frame]]).
    static std::vector<FramePart> partTextures(const ReadSheet& read,
                                               const std::vector<PixelRect>& parts,
                                               const std::vector<size_t>& partOf);
    bool addFrames(const std::string& file, ReadSheet read);

    std::map<std::string, Entry, std::less<>> frames_;
    std::map<std::string, LoadedSheet> sheets_;
    std::map<std::string, std::weak_ptr<Texture>> textures_;  // resolved path -> live texture
    std::list<ReadSheet> kept_;                               // most recently kept first
    size_t keptBytes_ = 0;
    size_t keptBudget_ = kDefaultKeptSheetBudget;
    ProblemSink sink_;
};

}  // namespace engine
