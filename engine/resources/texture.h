// Texture: a decoded image shared by the sprite frames cut from it. The renderer uploads it under
// its stable id and uploads again when the version changes. Textures are shared through
// shared_ptr, so frames keep theirs alive for as long as they live.
//
// A texture of a picture file, or of one part of it (a large frame of a sheet, which then needs
// no more than its own pixels), may be deferred: its size comes from the file's header at once and
// its pixels are decoded later, by the decode pool ahead of need (prefetch) or on the spot when
// they are first asked for, so nothing ever draws a missing picture. Once a canvas that keeps its
// own copy has uploaded the pixels, a file's texture drops its CPU copy (it can decode the file
// again should another canvas or a reader of image() need them); when that canvas lets its copy
// go (the picture unused a while) the texture is deferred again, ready to be prefetched.
//
// A canvas lets go of an upload soon after it stops being drawn unless the texture holds it: a
// resident texture always does; a prefetched one does while it is wanted, that is until a new
// round of wanted pictures begins without it (the story player begins one at each step with the
// pictures of the next), so what the next screens draw stays ready and the rest goes.
//
// A texture can keep one-bit alpha masks of regions asked for (the frames of buttons that take
// touches only where their picture is opaque): each is made from the pixels as they are decoded
// and outlives them, so a hit test never decodes the picture again.
//
// A texture is used on the game's thread only; the decode pool works on its own copy of the job.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/resources/alpha_mask.h"
#include "engine/resources/decode_pool.h"
#include "engine/resources/image.h"

namespace engine {

class Texture : public PixelOwner, public std::enable_shared_from_this<Texture> {
  public:
    // A texture over `image`; `name` says where it came from (for messages and tree dumps).
    static std::shared_ptr<Texture> create(Image image, std::string name = {});
    // Reads and decodes a resource file through the search paths; null when that fails.
    static std::shared_ptr<Texture> load(const std::string& name, std::string* error = nullptr);
    // A deferred texture of the picture file at the full `path`, whose header declared `size`
    // (already checked against the picture limits). Nothing is read or decoded yet.
    static std::shared_ptr<Texture> deferred(std::string path, PictureSize size);
    // A deferred texture of the part `region` of the picture file at `path` (its header already
    // checked, and the region inside the picture); `name` says which part it is.
    static std::shared_ptr<Texture> deferredPart(std::string path, PixelRect region,
                                                 std::string name);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Unique among all textures ever made in this process, in the lower half of the id range
    // (the renderer's own pictures use the upper half).
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }  // raised by replaceImage
    const std::string& name() const { return name_; }
    const std::string& filePath() const { return path_; }  // empty when not from a file
    int width() const { return width_; }
    int height() const { return height_; }
    size_t byteSize() const { return static_cast<size_t>(width_) * height_ * 4; }

    // The pixels, decoded now if they are not at hand. A file that cannot be decoded after all
    // reads as a transparent picture of its declared size (reported once on standard error).
    const Image& image() const;
    // Starts decoding on the pool unless the pixels are at hand, on their way or kept by a
    // canvas; `first` puts it before other queued work.
    // The texture is wanted in the current round from then on.
    void prefetch(bool first = false);
    // Prefetches the textures as prefetch does, the parts of one file among them in one pass;
    // `want`: false leaves them unwanted (decoded beside wanted ones).
    static void prefetchTogether(const std::vector<Texture*>& textures, bool first = false,
                                 bool want = true);
    // Marks the texture wanted in the current round without decoding it.
    void markWanted() { wantedRound_ = currentWantedRound(); }
    // Begins a new round of wanted pictures: those prefetched before it hold their uploads no more.
    static void startWantedRound();
    // Prefetched in the current round.
    bool isWanted() const { return wantedRound_ == currentWantedRound(); }
    // Drops the decoded pixels held here (at hand, or finished or on their way on the pool) of
    // a file's texture that is neither wanted nor resident, and whose alpha masks asked for are
    // made: it is deferred again. True when it let go of them. Pixels a canvas keeps stay there.
    bool letGoOfPixels();
    // The pixels are decoded (at hand or kept by a canvas), or being decoded.
    bool isDecodedOrOnItsWay() const { return state_ != State::Deferred; }
    bool hasPixelsAtHand() const { return state_ == State::AtHand; }
    // The pool has decoded the pixels and they wait to be picked up.
    bool decodeFinished() const { return job_ && job_->finished(); }

    // Asks for the alpha mask of `region` (texture pixels) to be made whenever the pixels are
    // decoded; made at once when they are at hand.
    void wantAlphaMask(PixelRect region) const;
    // The alpha mask of `region`, asked for now if it was not before. When it has not been made
    // yet, a decoding worker makes it and this waits: the caller's thread does not decode for
    // it (unless no worker can, as in a paused pool). The mask is kept.
    const AlphaMask& alphaMask(PixelRect region) const;

    // Swaps the pixels (for instance after a reload) and raises the version.
    void replaceImage(Image image);

    // The pixels as the canvas takes them: with the source when they are at hand, else from the
    // texture as the canvas's owner of them (finished on the spot when the canvas asks).
    PixelSource pixelSource() const;

    const uint8_t* pixelsForUpload() override;
    void keptByCanvas(uint64_t version) override;
    std::vector<uint8_t> handOverPixels(uint64_t version, const RowsReady& early) override;
    void droppedByCanvas(uint64_t version) override;
    bool holdsUploads() const override { return resident_ || isWanted(); }
    bool uploadNoLongerNeeded() const override { return unused_ && !holdsUploads(); }
    // Set while no loaded sheet holds the texture (its sheet was removed, maybe kept aside):
    // a canvas then lets its copy go once a frame does not draw it, unless it is wanted.
    void setUnused(bool unused) { unused_ = unused; }
    // Set for the pictures of a sheet that stays loaded and whose screens must never wait for
    // a decode: canvases keep their copies however long they go unused, as for kept sheets.
    void setResident(bool resident) { resident_ = resident; }

  private:
    enum class State {
        AtHand,        // image_ holds the pixels
        Deferred,      // not decoded yet
        Decoding,      // job_ decodes them
        KeptByCanvas,  // dropped here after a canvas took its own copy
    };
    Texture(Image image, std::string name);
    void ensurePixels(const RowsReady& early = {}) const;
    // The pixels decoded from the file (or finished by the pool, its finished rows going to
    // `early` meanwhile); a transparent picture of the declared size, reported, when that fails.
    Image decodePixels(const RowsReady& early = {}) const;
    void makeWantedMasks(const Image& pixels) const;
    // The mask of `region` made on a decoding worker, waited for; nullopt when no worker can
    // make it (the pixels at hand, a paused pool, a picture that has no file).
    std::optional<AlphaMask> maskFromWorker(PixelRect region) const;

    uint64_t id_;
    uint64_t version_ = 1;
    std::string name_;
    std::string path_;  // the file the pixels can be decoded from again; empty for none
    std::optional<PixelRect> part_;  // the region of the file, for a part
    size_t jobPart_ = 0;             // which of job_'s pictures is this one
    int width_ = 0, height_ = 0;
    mutable Image image_;
    mutable State state_ = State::AtHand;
    mutable std::shared_ptr<DecodePool::Job> job_;
    static uint64_t& currentWantedRound();
    uint64_t wantedRound_ = 0;  // the round it was last prefetched in; rounds count from 1
    bool resident_ = false;
    bool unused_ = false;
    // The regions whose masks were asked for; an empty mask (0 x 0) is one not made yet.
    mutable std::vector<std::pair<PixelRect, AlphaMask>> masks_;
};

}  // namespace engine
