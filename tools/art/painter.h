// Painter: draws one recipe frame into a new 32-bit surface (shapes with smooth edges, fills,
// captions fitted to the frame). Nine-patch frames get their 1-pixel guide border here too.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "tools/art/recipe.h"

namespace art {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr makeSurface(int width, int height);  // transparent, ARGB8888; null on failure

class Painter {
  public:
    explicit Painter(TTF_Font* font) : font_(font) {}

    // The frame as the game sees it; for a nine-patch, including the guide border.
    SurfacePtr paint(const FrameRecipe& frame) const;

    // Draws `text` centred in the box, at the largest size up to `maxSize` that fits.
    void drawCaption(SDL_Surface* surface, const std::string& text, SDL_Rect box, Rgba colour,
                     int maxSize) const;

  private:
    TTF_Font* font_;
};

// Guide border of a nine-patch picture: black pixels on the top and left edges mark the
// stretchable columns and rows (the inner part that keeps clear of the corners `inset` wide),
// and on the bottom and right edges the content area. `surface` must be the body plus a
// 1-pixel margin all round.
void markNinePatch(SDL_Surface* surface, int inset);

}  // namespace art
