// Plain value types of the engine: points, sizes, rectangles, colours and the 2D affine transform.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Provides the value arithmetic that placement, hit testing and drawing rest on. Points, sizes,
// rectangles and colours are plain copies with no shared state, and Affine carries points from one
// space to another. Transforms chain by multiplication with the outer one on the left; boundsOf()
// gives the upright box around a transformed size, and inverse() leads a point back. Equality
// compares floats exactly, so results of different calculations may differ where a tolerance would
// call them equal.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    // All four edges count as inside, so two rectangles that share an edge both contain a point on
    // it. A zero size still contains its origin; a negative width or height contains nothing.
    constexpr bool contains(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool operator==(const Rect&) const = default;
};

// RGB tint, 0..255 per channel. White leaves a picture unchanged.
struct Color3 {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3&) const = default;
};

// RGBA colour, 0..255 per channel.
struct Color4 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4() = default;
    constexpr Color4(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color3 rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Color4&) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine identity() { return {}; }
    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // this * o: applies o first, then this.
    Affine operator*(const Affine& o) const {
        // The translation of o passes through this transform's linear part before tx and ty are
        // added, so order matters: scale 2 times translation (3, 0) gives tx = 6, the reverse
        // gives tx = 3.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    // The upright rectangle that holds the rectangle (0, 0)-(size) once transformed.
    Rect boundsOf(Size size) const {
        // Rotation can make any corner the extreme one, so all four are tested. A 4 x 2 size
        // turned 90 degrees clockwise has corners (0, 0), (0, -4), (2, 0) and (2, -4), giving
        // origin (0, -4) and size 2 x 4.
        const Vec2 corners[4] = {apply({0, 0}), apply({size.width, 0}), apply({0, size.height}),
                                 apply({size.width, size.height})};
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const Vec2& c : corners) {
            minX = c.x < minX ? c.x : minX;
            maxX = c.x > maxX ? c.x : maxX;
            minY = c.y < minY ? c.y : minY;
            maxY = c.y > maxY ? c.y : maxY;
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }

    Affine inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as one with a zero scale, cannot be undone;
        // the identity comes back instead of a division by zero.
        if (det == 0) return {};
        float inv = 1.0f / det;
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
};

}  // namespace engine
