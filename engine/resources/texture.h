// Texture: a decoded image shared by the sprite frames cut from it. It stays on the CPU side;
// the renderer uploads it under its stable id and uploads again when the version changes.
// Textures are shared through shared_ptr, so frames keep theirs alive for as long as they live.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/canvas.h"
#include "engine/resources/image.h"

namespace engine {

class Texture {
  public:
    // A texture over `image`; `name` says where it came from (for messages and tree dumps).
    static std::shared_ptr<Texture> create(Image image, std::string name = {});
    // Reads and decodes a resource file through the search paths; null when that fails.
    static std::shared_ptr<Texture> load(const std::string& name, std::string* error = nullptr);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Unique among all textures ever made in this process, in the lower half of the id range
    // (the renderer's own pictures use the upper half).
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }  // raised by replaceImage
    const std::string& name() const { return name_; }
    const Image& image() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    // Swaps the pixels (for instance after a reload) and raises the version.
    void replaceImage(Image image);

    // The pixels as the canvas takes them.
    PixelSource pixelSource() const;

  private:
    Texture(Image image, std::string name);

    uint64_t id_;
    uint64_t version_ = 1;
    std::string name_;
    Image image_;
};

}  // namespace engine
