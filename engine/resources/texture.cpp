// Textures: ids, versions, loading from resource files and deferred decoding.
#include "engine/resources/texture.h"

#include <algorithm>
#include <cstdio>

#include "engine/resources/resource_files.h"

namespace engine {

namespace {

uint64_t nextTextureId() {
    static uint64_t next = 0;
    return ++next;  // stays far below the upper half of the range, where the renderer's ids live
}

}  // namespace

Texture::Texture(Image image, std::string name)
    : id_(nextTextureId()),
      name_(std::move(name)),
      width_(image.width()),
      height_(image.height()),
      image_(std::move(image)) {}

std::shared_ptr<Texture> Texture::create(Image image, std::string name) {
    return std::shared_ptr<Texture>(new Texture(std::move(image), std::move(name)));
}

std::shared_ptr<Texture> Texture::load(const std::string& name, std::string* error) {
    auto image = Image::load(name, error);
    if (!image) return nullptr;
    return create(std::move(*image), name);
}

std::shared_ptr<Texture> Texture::deferred(std::string path, PictureSize size) {
    std::shared_ptr<Texture> texture(new Texture(Image(), path));
    texture->path_ = std::move(path);
    texture->width_ = size.width;
    texture->height_ = size.height;
    texture->state_ = State::Deferred;
    return texture;
}

std::shared_ptr<Texture> Texture::deferredPart(std::string path, PixelRect region,
                                               std::string name) {
    auto texture = deferred(std::move(path), PictureSize{region.width, region.height});
    texture->name_ = std::move(name);
    texture->part_ = region;
    return texture;
}

void Texture::prefetch(bool first) {
    prefetchTogether({this}, first);
}

uint64_t& Texture::currentWantedRound() {
    static uint64_t round = 1;
    return round;
}

void Texture::startWantedRound() {
    ++currentWantedRound();
}

void Texture::prefetchTogether(const std::vector<Texture*>& textures, bool first, bool want) {
    std::vector<Texture*> waiting;
    for (Texture* texture : textures) {
        if (texture != nullptr && want) texture->markWanted();
        if (texture != nullptr && texture->state_ == State::Deferred &&
            std::find(waiting.begin(), waiting.end(), texture) == waiting.end())
            waiting.push_back(texture);
    }
    while (!waiting.empty()) {
        // The first waiting texture, with the other parts of its file when it is a part.
        std::vector<Texture*> together{waiting.front()};
        std::vector<PixelRect> parts;
        waiting.front()->jobPart_ = 0;
        const std::string path = waiting.front()->path_;
        if (waiting.front()->part_) {
            together.clear();
            for (Texture* texture : waiting) {
                if (texture->path_ != path || !texture->part_) continue;
                texture->jobPart_ = parts.size();
                parts.push_back(*texture->part_);
                together.push_back(texture);
            }
        }
        auto job = DecodePool::instance().submit(path, first, std::move(parts));
        for (Texture* texture : together) {
            texture->job_ = job;
            texture->state_ = State::Decoding;
            for (const auto& [region, mask] : texture->masks_)
                if (mask.width() == 0) job->wantMask(texture->jobPart_, region);
        }
        std::erase_if(waiting, [](Texture* t) { return t->state_ != State::Deferred; });
    }
}

bool Texture::letGoOfPixels() {
    if (path_.empty() || resident_ || isWanted()) return false;
    if (state_ != State::AtHand && state_ != State::Decoding) return false;
    for (const auto& wanted : masks_)
        if (wanted.second.width() == 0) return false;  // made from these pixels when they come
    if (state_ == State::Decoding && job_) {
        // A finished job's part is taken out and dropped; an unfinished one is left to the pool,
        // whose copy goes with the job.
        if (job_->finished()) (void)DecodePool::instance().finish(*job_, jobPart_);
        job_.reset();
    }
    image_ = Image();
    state_ = State::Deferred;
    return true;
}

Image Texture::decodePixels(const RowsReady& early) const {
    std::string error = "not found";
    std::optional<Image> decoded;
    bool gaveRows = false;
    if (state_ == State::Decoding) {
        DecodePool::RowsReady rows;
        if (early) {  // only rows of the picture as it was declared
            rows = [&](const uint8_t* pixels, PictureSize size, int top, int count) {
                if (size.width != width_ || size.height != height_) return;
                early(pixels, top, count);
                gaveRows = true;
            };
        }
        decoded = DecodePool::instance().finish(*job_, jobPart_, &error, rows);
        job_.reset();
    } else if (auto bytes = ResourceFiles::readResolved(path_)) {
        if (!part_) {
            decoded = Image::decode(*bytes, &error);
        } else if (auto parts = Image::decodeParts(*bytes, {*part_}, &error)) {
            decoded = std::move(parts->front());
        }
    }
    if (decoded && (decoded->width() != width_ || decoded->height() != height_)) {
        error = "changed its size since it was loaded";
        decoded.reset();
    }
    if (!decoded) {
        std::fprintf(stderr, "resources: texture '%s' cannot be decoded (%s); drawn transparent\n",
                     name_.c_str(), error.c_str());
        decoded = Image(width_, height_);
        if (gaveRows) early(decoded->data(), 0, height_);  // none of the rows given stands
    }
    return std::move(*decoded);
}

void Texture::ensurePixels(const RowsReady& early) const {
    if (state_ == State::AtHand) return;
    image_ = decodePixels(early);
    state_ = State::AtHand;
    makeWantedMasks(image_);
}

void Texture::makeWantedMasks(const Image& pixels) const {
    for (auto& [region, mask] : masks_)
        if (mask.width() == 0) mask = AlphaMask(pixels, region);
}

void Texture::wantAlphaMask(PixelRect region) const {
    for (const auto& wanted : masks_)
        if (wanted.first == region) return;
    masks_.emplace_back(region, AlphaMask());
    if (state_ == State::AtHand) makeWantedMasks(image_);
    if (state_ == State::Decoding && job_) job_->wantMask(jobPart_, region);
}

const AlphaMask& Texture::alphaMask(PixelRect region) const {
    wantAlphaMask(region);
    auto wanted = masks_.begin();
    while (wanted->first != region) ++wanted;
    if (wanted->second.width() == 0 && region.width > 0 && region.height > 0) {
        if (auto made = maskFromWorker(region)) {
            wanted->second = std::move(*made);
        } else if (state_ == State::KeptByCanvas) {
            makeWantedMasks(decodePixels());  // a canvas keeps the pixels: decode a passing copy
        } else {
            ensurePixels();
        }
    }
    return wanted->second;
}

// A hit test comes on the game's thread, often in a frame that has more to do: the mask is
// made by a worker as it decodes, and the pixels are left for whoever draws them.
std::optional<AlphaMask> Texture::maskFromWorker(PixelRect region) const {
    if (state_ == State::Deferred) prefetchTogether({const_cast<Texture*>(this)}, true);
    if (state_ == State::Decoding && job_) return DecodePool::instance().mask(job_, jobPart_, region);
    if (state_ == State::KeptByCanvas && !path_.empty()) {
        // The canvas holds the pixels: a worker decodes a passing copy for the mask.
        std::vector<PixelRect> parts;
        if (part_) parts.push_back(*part_);
        auto job = DecodePool::instance().submit(path_, true, std::move(parts));
        return DecodePool::instance().mask(job, 0, region);
    }
    return std::nullopt;
}

const Image& Texture::image() const {
    ensurePixels();
    return image_;
}

void Texture::replaceImage(Image image) {
    job_.reset();
    path_.clear();  // the pixels no longer come from the file
    part_.reset();
    width_ = image.width();
    height_ = image.height();
    image_ = std::move(image);
    state_ = State::AtHand;
    ++version_;
    for (auto& wanted : masks_) wanted.second = AlphaMask();
    makeWantedMasks(image_);
}

PixelSource Texture::pixelSource() const {
    // Pixels not at hand are left to the canvas, which asks for them once it needs them: it can
    // make its texture while a worker still decodes them.
    const uint8_t* rgba = state_ == State::AtHand ? image_.data() : nullptr;
    return PixelSource{id_,     version_, width_,
                       height_, rgba,     std::const_pointer_cast<Texture>(shared_from_this())};
}

const uint8_t* Texture::pixelsForUpload() {
    ensurePixels();
    return image_.data();
}

void Texture::droppedByCanvas(uint64_t version) {
    if (version == version_ && state_ == State::KeptByCanvas) state_ = State::Deferred;
}

std::vector<uint8_t> Texture::handOverPixels(uint64_t version, const RowsReady& early) {
    // Only pixels that can be decoded from their file again are given up.
    if (version != version_ || path_.empty()) return {};
    ensurePixels(early);  // makes the alpha masks asked for, before the pixels go
    state_ = State::KeptByCanvas;
    return image_.takePixels();
}

void Texture::keptByCanvas(uint64_t version) {
    // Only pixels that can be decoded from their file again are dropped.
    if (version != version_ || path_.empty() || state_ != State::AtHand) return;
    image_ = Image();
    state_ = State::KeptByCanvas;
}

}  // namespace engine
