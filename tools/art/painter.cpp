// Painter: signed-distance shapes with one pixel of smoothing, composited over the surface.
#include "tools/art/painter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace art {
namespace {

// The pitch counts bytes, so the row offset is added to a byte pointer before the cast and x then
// steps whole pixels. Nothing is bounds-checked: the surface must be 32-bit and the caller must
// keep x and y inside it.
uint32_t* pixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch) + x;
}

// Source-over compositing of `c` with extra coverage `cover` (0..1).
void blend(SDL_Surface* s, int x, int y, Rgba c, float cover) {
    // The coverage is clamped here, so callers can pass raw distance ramps that fall below 0 or
    // rise above 1. The early return on zero also keeps the later division by oa away from zero.
    float sa = (c.a / 255.0f) * std::clamp(cover, 0.0f, 1.0f);
    if (sa <= 0) return;
    uint32_t* p = pixelAt(s, x, y);
    float da = ((*p >> 24) & 0xff) / 255.0f;
    float dr = ((*p >> 16) & 0xff), dg = ((*p >> 8) & 0xff), db = (*p & 0xff);
    // Colours are stored without premultiplied alpha, so the weighted sum is divided by the
    // resulting alpha. Over an empty pixel da is 0 and the source colour comes through undarkened;
    // black with alpha 110 over opaque white gives sa 0.43 and a grey of about 145.
    float oa = sa + da * (1 - sa);
    auto mix = [&](float src, float dst) {
        return oa <= 0 ? 0.0f : (src * sa + dst * da * (1 - sa)) / oa;
    };
    // Adding 0.5 after the clamp rounds to nearest, and 255.5 still truncates to 255, so a channel
    // cannot spill into its neighbour.
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    *p = (byte(oa * 255) << 24) | (byte(mix(c.r, dr)) << 16) | (byte(mix(c.g, dg)) << 8) |
         byte(mix(c.b, db));
}

// Expects t in 0..1 and mixes alpha as well. The difference is taken in int, so falling channels
// work: 200 to 100 at t 0.25 gives 175.
Rgba lerp(Rgba a, Rgba b, float t) {
    auto l = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (y - x) * t));
    };
    return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a)};
}

// A factor above 1 lightens and saturates at 255 (200 * 1.4 gives 255), one below 1 darkens; alpha
// is left as it was.
Rgba shade(Rgba c, float factor) {
    auto f = [factor](uint8_t v) {
        return static_cast<uint8_t>(std::clamp(v * factor, 0.0f, 255.0f));
    };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// Signed distance to a rounded box with centre (cx, cy) and half sizes hw, hh: the box is shrunk
// by r, measured, then grown back by subtracting r. With hw 50, hh 20 and r 10 the centre gives
// -20, the distance to the nearest edge, and the sharp corner (50, 20) gives about 4.1, which is
// outside. r must not exceed hw or hh.
float roundBoxDistance(float px, float py, float cx, float cy, float hw, float hh, float r) {
    float qx = std::fabs(px - cx) - (hw - r), qy = std::fabs(py - cy) - (hh - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float circleDistance(float px, float py, float cx, float cy, float r) {
    return std::hypot(px - cx, py - cy) - r;
}

using Distance = std::function<float(float, float)>;

// Fills the shape (distance < 0) with the paint, and outlines it `borderWidth` wide.
void fillShape(SDL_Surface* s, SDL_Rect area, const Distance& distance, const Paint& paint,
               Rgba border, float borderWidth) {
    // The area is not clipped here or in blend, so it has to lie within the surface. The gradient
    // runs over the rows of the area, not of the shape; an area one row high takes the top colour.
    for (int y = area.y; y < area.y + area.h; ++y) {
        float t = area.h > 1 ? float(y - area.y) / float(area.h - 1) : 0.0f;
        Rgba colour = lerp(paint.top, paint.bottom, t);
        for (int x = area.x; x < area.x + area.w; ++x) {
            // Distances are sampled at pixel centres. The coverage falls from 1 at d = -0.5
            // through one half on the edge to 0 at d = 0.5, so a constant distance of -1 fills the
            // whole area solidly.
            float d = distance(x + 0.5f, y + 0.5f);
            float cover = 0.5f - d;
            if (cover <= 0) continue;
            blend(s, x, y, colour, cover);
            // The outline is the band within borderWidth inside the edge.
            if (border.a > 0 && borderWidth > 0) {
                // The outline goes over the fill already blended. For a width of 3 its coverage is
                // one half at d = -3 and gone at d = -3.5; deeper inside it turns negative, which
                // blend ignores. Taking the smaller value keeps the outer edge as smooth as the
                // fill's.
                blend(s, x, y, border, std::min(cover, d + borderWidth + 0.5f));
            }
        }
    }
}

// Deterministic pseudo-random numbers from a frame name, so a frame always looks the same.
struct NameRandom {
    // The name is hashed with FNV-1a into the seed of a 32-bit xorshift generator. Xorshift never
    // leaves zero, hence the replacement by 1. Values depend on the order of calls, so an extra
    // next() in a painter changes all that it draws afterwards.
    uint32_t state;
    explicit NameRandom(const std::string& name) : state(2166136261u) {
        for (unsigned char c : name) state = (state ^ c) * 16777619u;
        if (state == 0) state = 1;
    }
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Keeps the low 24 bits, which a float holds exactly, so the result is at least 0 and
        // stays below 1.
        return (state & 0xffffff) / float(0x1000000);
    }
};

// Position and size are truncated to whole pixels separately, then clipped to the surface, so
// callers may run past its edges. Unlike SDL_FillRect this composites, which is what lets
// translucent colours show the picture beneath.
void fillRect(SDL_Surface* s, float x, float y, float w, float h, Rgba c) {
    SDL_Rect area{int(x), int(y), int(w), int(h)};
    SDL_Rect bounds{0, 0, s->w, s->h};
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&area, &bounds, &clipped)) return;
    for (int py = clipped.y; py < clipped.y + clipped.h; ++py) {
        for (int px = clipped.x; px < clipped.x + clipped.w; ++px) blend(s, px, py, c, 1.0f);
    }
}

// The caption of a background: a translucent band across the picture, as a location title. It
// lies at `top` (a fraction of the height from the top edge) unless the recipe's style gives the
// place in percent ("room:1"): story backgrounds keep it near the top, clear of the silhouettes
// standing in the middle.
void paintLocationCaption(SDL_Surface* s, const FrameRecipe& f, const Painter& painter,
                          float top = 0.40f) {
    if (f.caption.empty()) return;
    // The cap of 88 leaves room for the band's 12 percent of the height. A parameter of 50 in a
    // picture 1000 high puts the band at 500, 120 high.
    if (f.param > 0) top = std::min(f.param, 88) / 100.0f;
    SDL_Rect band{0, int(f.height * top), f.width, int(f.height * 0.12f)};
    fillRect(s, float(band.x), float(band.y), float(band.w), float(band.h), Rgba{0, 0, 0, 110});
    // A band of 20 pixels or less leaves no height for the text, and drawCaption then draws
    // nothing.
    SDL_Rect text{band.x + 20, band.y + 10, band.w - 40, band.h - 20};
    painter.drawCaption(s, f.caption, text, f.ink, 72);
}

// Paints back to front: sky, moon, buildings with their windows, caption. The generator is seeded
// by the frame's name, so renaming a frame gives it another skyline.
void paintScene(SDL_Surface* s, const FrameRecipe& f, const Painter& painter) {
    SDL_Rect all{0, 0, f.width, f.height};
    fillShape(
        s, all, [&](float, float) { return -1.0f; }, f.fill, {}, 0);
    NameRandom random(f.name);
    // A moon or sun, and a skyline of buildings with lit windows across the lower third.
    float moonX = f.width * (0.2f + 0.6f * random.next()), moonY = f.height * 0.18f;
    float moonR = f.width * 0.07f;
    fillShape(
        s, all, [&](float x, float y) { return circleDistance(x, y, moonX, moonY, moonR); },
        Paint{{255, 250, 225, 200}, {255, 250, 225, 200}}, {}, 0);
    Rgba building = shade(f.fill.bottom, 0.55f);
    building.a = 255;
    Rgba window{255, 236, 170, 220};
    float x = 0;
    float baseY = f.height * 0.62f;
    while (x < f.width) {
        // Each building takes 10 to 22 percent of the width and rises 12 to 34 percent of the
        // height above the base line at 62 percent. Its rectangle continues to the bottom of the
        // picture; the last one may pass the right edge, where SDL_FillRect clips it.
        float w = f.width * (0.1f + 0.12f * random.next());
        float h = f.height * (0.12f + 0.22f * random.next());
        SDL_Rect rect{int(x), int(baseY - h), int(w) + 1, int(f.height - baseY + h)};
        SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, building.r, building.g, building.b, 255));
        for (float wy = baseY - h + 16; wy < f.height - 20; wy += 34) {
            // Panes are 14 wide at steps of 26 and must end more than 6 pixels before the wall's
            // end: a building 100 wide gets three columns, at 10, 36 and 62.
            for (float wx = x + 10; wx + 14 < x + w - 6; wx += 26) {
                // A number is drawn for dark panes too; about 55 percent of the panes end up lit.
                if (random.next() < 0.45f) continue;
                SDL_Rect pane{int(wx), int(wy), 14, 18};
                SDL_FillRect(s, &pane, SDL_MapRGBA(s->format, window.r, window.g, window.b, 255));
            }
        }
        // The step is 4 pixels more than the width, which leaves a narrow strip of sky between
        // neighbours.
        x += w + 4;
    }
    paintLocationCaption(s, f, painter);
}

// Weighted brightness on the 0..255 scale, the weights adding up to 1; alpha plays no part.
float luminance(Rgba c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// An indoor place: a wall with a window on the day or night sky, a floor, and furniture.
void paintRoom(SDL_Surface* s, const FrameRecipe& f, const Painter& painter) {
    float w = f.width, h = f.height;
    fillShape(
        s, SDL_Rect{0, 0, f.width, f.height}, [](float, float) { return -1.0f; }, f.fill, {}, 0);
    float floorY = h * 0.72f;
    fillRect(s, 0, floorY, w, h - floorY, shade(f.fill.bottom, 0.62f));
    fillRect(s, 0, floorY, w, 6, shade(f.fill.bottom, 0.45f));
    // The wall's top colour decides the time of day: (40, 64, 88) has a luminance of about 59 and
    // makes it night.
    bool night = luminance(f.fill.top) < 90;
    Paint sky = night ? Paint{{15, 29, 46, 255}, {40, 64, 88, 255}}
                      : Paint{{159, 211, 242, 255}, {232, 244, 251, 255}};
    float wx = w * 0.14f, wy = h * 0.12f, ww = w * 0.42f, wh = h * 0.26f;
    SDL_Rect pane{int(wx), int(wy), int(ww), int(wh)};
    fillShape(
        s, pane, [](float, float) { return -1.0f; }, sky, {}, 0);
    if (night) {
        // The pane is the fill area, so a moon larger than the space left in a small window is cut
        // off at the pane instead of spilling onto the wall.
        fillShape(
            s, pane,
            [&](float x, float y) {
                return circleDistance(x, y, wx + ww * 0.7f, wy + wh * 0.3f, 22);
            },
            Paint{{255, 250, 225, 230}, {255, 250, 225, 230}}, {}, 0);
    }
    Rgba frame{250, 248, 240, 255};
    // The three positions give both outer edges and the middle bar in each direction. Drawn after
    // the sky and moon, the bars are centred on the pane's borders and cover them.
    for (float t : {0.0f, 0.5f, 1.0f}) {
        fillRect(s, wx + ww * t - 5, wy - 5, 10, wh + 10, frame);
        fillRect(s, wx - 5, wy + wh * t - 5, ww + 10, 10, frame);
    }
    NameRandom random(f.name);
    Rgba furniture = shade(f.fill.bottom, 0.42f);
    // Pieces are 8 to 24 percent of the height tall and stand on the floor line at 72 percent, so
    // the tallest reaches up to 48 percent, below the window that ends at 38. The last piece may
    // cross the right edge; fillRect clips it.
    for (float x = w * 0.05f; x < w * 0.95f;) {
        float pw = w * (0.16f + 0.14f * random.next());
        float ph = h * (0.08f + 0.16f * random.next());
        fillRect(s, x, floorY - ph, pw, ph, furniture);
        fillRect(s, x + 8, floorY - ph + 8, pw - 16, 6, shade(furniture, 1.4f));
        x += pw + w * (0.04f + 0.08f * random.next());
    }
    paintLocationCaption(s, f, painter);
}

// The clock tower against the sky: a tall body with a pointed roof and a clock face showing
// seven past four.
void paintTower(SDL_Surface* s, const FrameRecipe& f, const Painter& painter) {
    float w = f.width, h = f.height;
    fillShape(
        s, SDL_Rect{0, 0, f.width, f.height}, [](float, float) { return -1.0f; }, f.fill, {}, 0);
    Rgba stone = shade(f.fill.bottom, 0.45f);
    stone.a = 255;
    float cx = w / 2, bodyW = w * 0.30f, bodyTop = h * 0.30f;
    fillRect(s, cx - bodyW / 2, bodyTop, bodyW, h - bodyTop, stone);
    float roofTop = h * 0.12f;
    // The roof is drawn one row at a time, its half width growing from zero to 0.62 of the body's
    // width. The body's own half is 0.5, so the eaves overhang: for a body 300 wide by nearly 36
    // pixels a side.
    for (int y = int(roofTop); y < int(bodyTop); ++y) {
        float half = (y - roofTop) / (bodyTop - roofTop) * (bodyW * 0.62f);
        fillRect(s, cx - half, float(y), 2 * half, 1, shade(stone, 0.8f));
    }
    float clockY = bodyTop + bodyW * 0.55f, clockR = bodyW * 0.36f;
    // The square around the dial, with 2 spare pixels for the smoothed edge, is also the fill area
    // of the hands.
    SDL_Rect face{int(cx - clockR - 2), int(clockY - clockR - 2), int(2 * clockR + 4),
                  int(2 * clockR + 4)};
    fillShape(
        s, face, [&](float x, float y) { return circleDistance(x, y, cx, clockY, clockR); },
        Paint{{245, 236, 210, 255}, {245, 236, 210, 255}}, Rgba{120, 96, 60, 255}, 4);
    // Turns count clockwise from twelve; the cosine is negated because y points down. The hand is
    // a capsule: the distance to the segment from the centre to the tip, less half the width. The
    // length must not be zero, since its square divides the projection.
    auto hand = [&](float turns, float length, float width) {
        float angle = turns * 2 * 3.14159265f;
        float dx = std::sin(angle) * length, dy = -std::cos(angle) * length;
        fillShape(
            s, face,
            [&](float x, float y) {
                float t = std::clamp(((x - cx) * dx + (y - clockY) * dy) / (dx * dx + dy * dy),
                                     0.0f, 1.0f);
                return std::hypot(x - cx - t * dx, y - clockY - t * dy) - width / 2;
            },
            Paint{{40, 32, 24, 255}, {40, 32, 24, 255}}, {}, 0);
    };
    // The hour hand includes the minutes' share: (4 + 7/60) / 12 is 0.343 turns, about 123.5
    // degrees. The minute hand stands at 42 degrees.
    hand((4 + 7 / 60.0f) / 12, clockR * 0.5f, 6);
    hand(7 / 60.0f, clockR * 0.8f, 4);
    for (float wy = clockY + clockR + 40; wy + 60 < h - 20; wy += 110) {
        fillRect(s, cx - 16, wy, 32, 60, Rgba{255, 236, 170, 200});
    }
    paintLocationCaption(s, f, painter, 0.47f);  // between the clock and the title buttons
}

void paintSilhouette(SDL_Surface* s, const FrameRecipe& f, const Painter& painter) {
    float w = f.width, h = f.height;
    // Leave a clear margin so the packer has something to trim, as real character art has.
    float headR = w * 0.17f, headX = w / 2, headY = h * 0.06f + headR;
    // The body starts a tenth of the head's radius above the chin, so the two shapes overlap and
    // leave no gap at the neck.
    float bodyTop = headY + headR * 0.9f, bodyBottom = h * 0.97f;
    float bodyHalfW = w * 0.40f, bodyHalfH = (bodyBottom - bodyTop) / 2;
    Distance shape = [=](float x, float y) {
        float head = circleDistance(x, y, headX, headY, headR);
        float body =
            roundBoxDistance(x, y, w / 2, bodyTop + bodyHalfH, bodyHalfW, bodyHalfH, w * 0.22f);
        // The smaller distance is the union of both shapes. Filling them as one keeps the border
        // on the common outline, with no line across the neck.
        return std::min(head, body);
    };
    fillShape(s, SDL_Rect{0, 0, f.width, f.height}, shape, f.fill, f.border, 3.0f);
    if (!f.caption.empty()) {
        SDL_Rect box{int(w * 0.15f), int(h * 0.55f), int(w * 0.7f), int(h * 0.12f)};
        painter.drawCaption(s, f.caption, box, f.ink, 64);
    }
}

// Falling rain over a transparent picture: the same streaks in every frame of an animation,
// moved down by `phase` sixths of their spacing, so the frames loop smoothly.
void paintRain(SDL_Surface* s, const FrameRecipe& f) {
    // The seed is a fixed word, not the frame's name: frames of the same size then get identical
    // streaks and differ only by the shift.
    NameRandom random("rain");
    const float spacing = 180.0f, length = 46.0f, slant = 0.25f;
    // The parameter wraps after six frames: 0 to 5 shift by 0, 30, 60, 90, 120 and 150 pixels, and
    // 6 is the same picture as 0.
    float shift = spacing * (f.param % 6) / 6.0f;
    int streaks = int(f.width * f.height / 2600);
    for (int i = 0; i < streaks; ++i) {
        // Streaks drift right as they fall, by slant times the height over the whole picture.
        // Starting that much further left, plus a margin of 30, lets rain reach the lower left
        // corner too.
        float x0 = random.next() * (f.width + slant * f.height + 60) - slant * f.height - 30;
        float y0 = random.next() * spacing - spacing;
        for (float y = y0 + shift; y < f.height + length; y += spacing) {
            // The x follows from y, so the shift moves a streak along its own slanted line, not
            // straight down.
            float ax = x0 + slant * y, ay = y;
            float bx = ax + slant * length, by = ay + length;
            int left = int(std::min(ax, bx)) - 2, right = int(std::max(ax, bx)) + 2;
            int top = int(ay) - 2, bottom = int(by) + 2;
            for (int py = std::max(0, top); py < std::min(f.height, bottom); ++py) {
                for (int px = std::max(0, left); px < std::min(f.width, right); ++px) {
                    float cx = px + 0.5f - ax, cy = py + 0.5f - ay;
                    float dx = bx - ax, dy = by - ay;
                    // The nearest point on the streak is found by projection and clamped to its
                    // ends; subtracting 1 from the distance makes a stroke about 2 pixels wide
                    // with round tips. Neighbouring pixels in the bounding box get negative
                    // coverage and stay untouched.
                    float t = std::clamp((cx * dx + cy * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
                    float d = std::hypot(cx - t * dx, cy - t * dy) - 1.0f;
                    blend(s, px, py, f.fill.top, 0.5f - d);
                }
            }
        }
    }
}

}  // namespace

// Returns null when SDL cannot create the surface. The ARGB8888 layout is what the shifts in blend
// rely on, and the zero fill makes the picture fully transparent. With blending off, a later blit
// from this surface copies alpha instead of compositing.
SurfacePtr makeSurface(int width, int height) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (s) {
        SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
        SDL_FillRect(s.get(), nullptr, 0);
    }
    return s;
}

void Painter::drawCaption(SDL_Surface* surface, const std::string& text, SDL_Rect box, Rgba colour,
                          int maxSize) const {
    // No text, no font or a box without area draws nothing; callers rely on this when margins use
    // up the box.
    if (text.empty() || !font_ || box.w <= 0 || box.h <= 0) return;
    // Splits at newlines. Blank lines, including one after a trailing newline, are kept and take
    // up a line's height in the fit and the layout.
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Largest size at which every line fits the box.
    int size = std::max(6, maxSize);
    // Tries sizes downwards and stops at the first that fits in width and height. Size 6 is
    // accepted without a test, so a very long caption can stick out of the box.
    for (; size > 6; --size) {
        TTF_SetFontSize(font_, size);
        int widest = 0;
        for (const std::string& line : lines) {
            int lw = 0, lh = 0;
            TTF_SizeUTF8(font_, line.c_str(), &lw, &lh);
            widest = std::max(widest, lw);
        }
        if (widest <= box.w && TTF_FontLineSkip(font_) * int(lines.size()) <= box.h) break;
    }
    // Needed again because the loop can end at 6 with the font still set to 7. The size stays
    // changed in the shared font afterwards, so other code using it must set its own.
    TTF_SetFontSize(font_, size);
    int lineSkip = TTF_FontLineSkip(font_);
    int y = box.y + (box.h - lineSkip * int(lines.size())) / 2;
    SDL_Color ink{colour.r, colour.g, colour.b, colour.a};
    for (const std::string& line : lines) {
        if (!line.empty()) {
            SurfacePtr rendered(TTF_RenderUTF8_Blended(font_, line.c_str(), ink));
            // The conversion guarantees the four bytes per pixel that the loop below reads. If
            // rendering or conversion fails, the line is left out and the next ones keep their
            // places.
            SurfacePtr glyphs(
                rendered ? SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0)
                         : nullptr);
            if (glyphs) {
                SDL_LockSurface(glyphs.get());
                int x0 = box.x + (box.w - glyphs->w) / 2;
                for (int gy = 0; gy < glyphs->h; ++gy) {
                    for (int gx = 0; gx < glyphs->w; ++gx) {
                        int tx = x0 + gx, ty = y + gy;
                        // Clips to the surface, not to the box, so text that did not fit even at
                        // size 6 cannot write outside the pixels.
                        if (tx < 0 || ty < 0 || tx >= surface->w || ty >= surface->h) continue;
                        Uint8 r, g, b, a;
                        SDL_GetRGBA(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(glyphs->pixels) +
                                                               gy * glyphs->pitch + gx * 4),
                                    glyphs->format, &r, &g, &b, &a);
                        blend(surface, tx, ty, Rgba{r, g, b, 255}, a / 255.0f * colour.a / 255.0f);
                    }
                }
                SDL_UnlockSurface(glyphs.get());
            }
        }
        y += lineSkip;
    }
}

// A nine-patch gets one extra pixel on each side for its marks, so a 100x50 frame yields a 102x52
// surface. Returns null if the surface cannot be made; otherwise the surface stays locked while
// the pixels are written and is unlocked before it is handed over.
SurfacePtr Painter::paint(const FrameRecipe& f) const {
    bool nine = f.style == Style::NinePatch;
    int margin = nine ? 1 : 0;
    SurfacePtr s = makeSurface(f.width + 2 * margin, f.height + 2 * margin);
    if (!s) return s;
    SDL_LockSurface(s.get());
    // A left inset leaves transparent columns; the box or circle and its caption lie right of
    // them. A circle's parameter leaves transparent rows at the bottom: the circle sits at the top.
    // A rect's top inset leaves transparent rows above the box: it stands at the bottom.
    const bool insets = f.style == Style::Rect || f.style == Style::Circle;
    // The insets stop one short of the full size, so at least one column and one row remain for
    // the shape.
    const int inset = insets ? std::min(f.leftInset, f.width - 1) : 0;
    const int below = f.style == Style::Circle ? std::min(f.param, f.height - 1) : 0;
    const int above = f.style == Style::Rect ? std::min(f.topInset, f.height - 1) : 0;
    // These are the size and centre of the shape itself, without insets. A circle frame 100x120
    // with parameter 20 has h 100 and its centre at y 50, leaving the lowest 20 rows clear.
    float w = f.width - inset, h = f.height - below - above;
    SDL_Rect body{margin + inset, margin + above, f.width - inset, f.height - below - above};
    float cx = margin + inset + w / 2, cy = margin + above + h / 2;
    // Half the shorter side is the largest corner radius that roundBoxDistance can take: a 200x60
    // box asking for 40 gets 30, which makes its ends half circles.
    float radius = std::min<float>(f.param, std::min(w, h) / 2);
    float borderWidth = 3.0f;
    switch (f.style) {
        case Style::Rect:
        case Style::NinePatch:
            fillShape(
                s.get(), body,
                [&](float x, float y) {
                    return roundBoxDistance(x, y, cx, cy, w / 2, h / 2, radius);
                },
                f.fill, f.border, borderWidth);
            break;
        case Style::Circle:
            fillShape(
                s.get(), body,
                [&](float x, float y) { return circleDistance(x, y, cx, cy, std::min(w, h) / 2); },
                f.fill, f.border, borderWidth);
            break;
        case Style::Ring: {
            // The band is centred half its width inside the largest circle, so its outer edge
            // touches the frame. For a 100x100 frame and a width of 10 the centre line has radius
            // 45 and the band covers 40 to 50.
            float ringWidth = f.param > 0 ? float(f.param) : 3.0f;
            fillShape(
                s.get(), body,
                [&](float x, float y) {
                    return std::fabs(
                               circleDistance(x, y, cx, cy, std::min(w, h) / 2 - ringWidth / 2)) -
                           ringWidth / 2;
                },
                f.fill, {}, 0);
            break;
        }
        case Style::Silhouette:
            paintSilhouette(s.get(), f, *this);
            break;
        case Style::Scene:
            paintScene(s.get(), f, *this);
            break;
        case Style::Room:
            paintRoom(s.get(), f, *this);
            break;
        case Style::Tower:
            paintTower(s.get(), f, *this);
            break;
        case Style::Rain:
            paintRain(s.get(), f);
            break;
    }
    // These styles place their captions themselves, except rain, which has none; without this test
    // the others would be captioned twice.
    bool ownCaption = f.style == Style::Scene || f.style == Style::Room ||
                      f.style == Style::Tower || f.style == Style::Silhouette ||
                      f.style == Style::Rain;
    if (!ownCaption && !f.caption.empty()) {
        const int pad = std::max(4, int(std::min(w, h) * 0.08f));
        // A rect's caption margin keeps the caption that far in from the box's ends (a long
        // caption is drawn smaller rather than near the ends).
        const int ends = f.style == Style::Rect && f.captionMargin >= 0 ? f.captionMargin : pad;
        SDL_Rect box{margin + inset + ends, margin + above + pad, f.width - inset - 2 * ends,
                     f.height - below - above - 2 * pad};
        if (f.style == Style::Circle) {
            // A circle's caption stays inside it: in the square inscribed in the circle.
            const int side = std::max(1, int(std::min(w, h) / std::sqrt(2.0f)) - pad);
            box = {int(cx - side / 2.0f), int(cy - side / 2.0f), side, side};
        }
        drawCaption(s.get(), f.caption, box, f.ink, std::max(8, int(h * 0.6f)));
    }
    // Marked after the caption, because text may spill onto the border pixels and the marks
    // overwrite them. The inset is the corner radius plus 2, so the rounded corners stay out of
    // the stretched part.
    if (nine) markNinePatch(s.get(), std::max(2, int(radius) + 2));
    SDL_UnlockSurface(s.get());
    return s;
}

// The size includes the one-pixel frame. In the nine-patch format black marks on the top and left
// give the stretchable part, those on the right and bottom the content area; here both cover the
// same span. At width 102 and inset 14, columns 15 to 86 are black. If the insets meet, no pixel
// is marked.
void markNinePatch(SDL_Surface* s, int inset) {
    int w = s->w, h = s->h;
    uint32_t black = 0xff000000u;
    for (int x = 1; x < w - 1; ++x) {
        bool stretch = x >= 1 + inset && x < w - 1 - inset;
        *pixelAt(s, x, 0) = stretch ? black : 0;
        *pixelAt(s, x, h - 1) = stretch ? black : 0;
    }
    for (int y = 1; y < h - 1; ++y) {
        bool stretch = y >= 1 + inset && y < h - 1 - inset;
        *pixelAt(s, 0, y) = stretch ? black : 0;
        *pixelAt(s, w - 1, y) = stretch ? black : 0;
    }
    *pixelAt(s, 0, 0) = *pixelAt(s, w - 1, 0) = *pixelAt(s, 0, h - 1) = *pixelAt(s, w - 1, h - 1) =
        0;
}

}  // namespace art
