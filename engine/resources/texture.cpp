// Textures: ids, versions and loading from resource files.
#include "engine/resources/texture.h"

#include "engine/resources/resource_files.h"

namespace engine {

namespace {

uint64_t nextTextureId() {
    static uint64_t next = 0;
    return ++next;  // stays far below the upper half of the range, where the renderer's ids live
}

}  // namespace

Texture::Texture(Image image, std::string name)
    : id_(nextTextureId()), name_(std::move(name)), image_(std::move(image)) {}

std::shared_ptr<Texture> Texture::create(Image image, std::string name) {
    return std::shared_ptr<Texture>(new Texture(std::move(image), std::move(name)));
}

std::shared_ptr<Texture> Texture::load(const std::string& name, std::string* error) {
    auto image = Image::load(name, error);
    if (!image) return nullptr;
    return create(std::move(*image), name);
}

void Texture::replaceImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

PixelSource Texture::pixelSource() const {
    return PixelSource{id_, version_, image_.width(), image_.height(), image_.data()};
}

}  // namespace engine
