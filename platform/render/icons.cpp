/*
 * Draws the user interface's icons, buttons, panels and poses on the CPU and serves them by name
 * as frames of a shared atlas. IconSet::build() runs each drawing on a fresh Paint, asks the
 * packer for a place, copies the pixels there and records a named entry, then sorts the entries
 * for binary search. find() tries the exact name, then the aliases, then the prefix families, and
 * falls back to the placeholder. Lookups depend on that sorted list, so build() has to have
 * returned true first.
 */
#include "platform/render/icons.h"

// The drawings are signed-distance shapes in pixels (x right, y up, origin at the drawing's
// bottom-left corner), filled with one pixel of antialiasing and laid over each other.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <span>

namespace cv::render {

namespace {

using glm::vec2;
using glm::vec4;

constexpr float PI = 3.14159265358979f;

// ---- distance functions --------------------------------------------------------------------

float circle(vec2 p, vec2 c, float r) {
    // As in the other distance functions, the result is in pixels, negative inside and zero on the
    // edge. That lets drawings combine shapes: min() joins, max() intersects, max(a, -b) cuts b
    // out of a, and subtracting a number grows the shape by that many pixels.
    return glm::length(p - c) - r;
}

// An ellipse, approximately (good enough for note heads).
float ellipse(vec2 p, vec2 c, vec2 radii) {
    const vec2 q = (p - c) / radii;
    // Measures in a space where the ellipse is a unit circle, then scales back by the smaller
    // radius. The result may fall short of the true distance but does not exceed it: 16 pixels
    // beyond the long end of a 16 x 12 ellipse it says 12. Paint::shade() needs that bound to skip
    // blocks.
    return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
}

// `half` includes the rounding, so r does not enlarge the box; keep r no larger than the smaller
// half extent. The first term measures outside the inner box and the second inside it: at the
// centre of a {62, 62} box with r = 30, q is -32 and the result is -32 - 30 = -62.
float rounded_box(vec2 p, vec2 c, vec2 half, float r) {
    const vec2 q = glm::abs(p - c) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A line with round ends and half width r. h is the nearest point's place along the line, held to
// 0..1 so that points past an end measure to that end. a and b must differ, as their squared
// distance is a divisor.
float segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a;
    const vec2 ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Exact distance to a simple polygon (negative inside).
float polygon(vec2 p, std::span<const vec2> v) {
    // d holds squared distances until the final square root, which saves a root per edge.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i and starts at the last vertex, so the closing edge is included. The list should
    // not repeat its first point: that makes an edge of zero length and a division of 0 by 0
    // below.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i];
        const vec2 w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c0 = p.y >= v[i].y;
        const bool c1 = p.y < v[j].y;
        const bool c2 = e.x * w.y > e.y * w.x;
        // Flips the sign for an edge that crosses the horizontal line through p on one side of it;
        // an odd number of flips means inside. One end of the edge counts with >= and the other
        // with <, so a vertex at exactly p.y is not counted twice.
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
    }
    return s * std::sqrt(d);
}

// Turns a filled shape into a band centred on its outline: a circle of radius 40 with thickness 3
// covers radii 38.5 to 41.5.
float ring(float d, float thickness) {
    return std::abs(d) - thickness * 0.5f;
}

// A ring's part within `half_angle` radians either side of `direction`.
float arc(vec2 p, vec2 c, float radius, float thickness, float direction, float half_angle) {
    const vec2 q = p - c;
    // The difference of two angles can leave -PI..PI and is wrapped back before the comparison.
    // For direction 3 and a point at angle -3, a is -6, which wraps to about 0.28: close by, not
    // far away.
    float a = std::atan2(q.y, q.x) - direction;
    while (a > PI) a -= 2.0f * PI;
    while (a < -PI) a += 2.0f * PI;
    const float d = ring(glm::length(q) - radius, thickness);
    if (std::abs(a) <= half_angle) return d;
    // Beyond the ends: distance to the nearer end cap, rounded.
    const float end = direction + (a > 0 ? half_angle : -half_angle);
    // The centre of the end cap lies on the middle of the band, so the cap's radius is half the
    // thickness.
    const vec2 tip = c + radius * vec2(std::cos(end), std::sin(end));
    return glm::length(p - tip) - thickness * 0.5f;
}

// Turns counter-clockwise for a positive angle, as y runs up.
vec2 rotate(vec2 p, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

vec4 rgb(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}

// ---- the drawing surface -------------------------------------------------------------------

using Sdf = std::function<float(vec2)>;

// A canvas of float colours that starts fully transparent. Each call composites over what is
// already there, so the order of calls in a drawing is its order of layers, from back to front.
class Paint {
public:
    Paint(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, vec4(0.0f)) {}

    int width() const { return w_; }
    int height() const { return h_; }

    // Lays `color` (straight alpha) over every pixel inside the shape.
    void fill(const Sdf& sdf, vec4 color) {
        shade(sdf, [color](vec2) { return color; });
    }
    // The same with a colour that varies over the drawing.
    void shade(const Sdf& sdf, const std::function<vec4(vec2)>& color) {
        // The shapes' distances grow no faster than the distance itself, so one sample at a
        // block's centre tells whether the whole block is clear of the edge.
        constexpr int block = 8;
        // From a block's centre to its corner is 4 * sqrt(2), about 5.7 pixels, and antialiasing
        // adds 0.5, so 8 leaves a margin for shapes whose distance grows slightly too fast.
        constexpr float clear = 8.0f;  // beyond the block's half diagonal and the antialiasing
        for (int by = 0; by < h_; by += block) {
            for (int bx = 0; bx < w_; bx += block) {
                const float d =
                    sdf(vec2(static_cast<float>(bx + block / 2), static_cast<float>(by + block / 2)));
                if (d > clear) continue;
                const bool inside = d < -clear;
                // Blocks at the right and top edges are cut to the canvas when its size is not a
                // multiple of 8.
                for (int y = by; y < std::min(by + block, h_); ++y) {
                    for (int x = bx; x < std::min(bx + block, w_); ++x) {
                        const vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                        // Coverage falls from 1 to 0 over one pixel around the edge: a distance of
                        // -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. A block known to lie inside
                        // skips the distance call for its pixels.
                        const float coverage = inside ? 1.0f : std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
                        if (coverage > 0.0f) over(x, y, color(p), coverage);
                    }
                }
            }
        }
    }
    // A dark soft copy of the shape below it, so white icons read on light backgrounds too.
    void shadow(const Sdf& sdf, vec2 offset = {0.0f, -3.0f}, float alpha = 0.35f) {
        // Sampling at p - offset moves the shape by +offset, so the default puts the copy 3 pixels
        // lower, and the - 1.0 widens it by a pixel. Call it before filling the shape itself, or
        // the dark copy lands on top.
        fill([&sdf, offset](vec2 p) { return sdf(p - offset) - 1.0f; }, rgb(0.0f, 0.0f, 0.0f, alpha));
    }
    // A font coverage bitmap centred on `centre`.
    void stamp(const FontAtlas::Coverage& glyph, vec2 centre, vec4 color) {
        const int left = static_cast<int>(std::lround(centre.x - glyph.width * 0.5f));
        // `top` is one past the highest row: a glyph 20 pixels high centred on y = 64 gives 74,
        // and its rows land on 73 down to 54.
        const int top = static_cast<int>(std::lround(centre.y + glyph.height * 0.5f));
        for (int gy = 0; gy < glyph.height; ++gy) {
            for (int gx = 0; gx < glyph.width; ++gx) {
                const int x = left + gx;
                const int y = top - 1 - gy;  // glyph rows run down, ours up
                // Parts of a glyph that stick out of the canvas are dropped, which keeps the index
                // in over() within px_.
                if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
                const float coverage = glyph.pixels[static_cast<std::size_t>(gy) * glyph.width + gx] / 255.0f;
                if (coverage > 0.0f) over(x, y, color, coverage);
            }
        }
    }
    // Copies into the atlas, converting to bytes with row 0 at the top.
    void blit(AtlasImage& image, const AtlasRegion& r) const {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const vec4& c = px_[static_cast<std::size_t>(y) * w_ + x];
                // Row 0 here is the bottom one, so it goes to the last row of the region. The
                // region must be at least as large as the canvas.
                std::uint8_t* p = image.pixel(r.x + x, r.y + (h_ - 1 - y));
                for (int i = 0; i < 4; ++i) {
                    // Rounds instead of cutting off, so 0.5 becomes 128. The bytes stay
                    // premultiplied, as in px_.
                    p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
                }
            }
        }
    }

private:
    // Source-over blending into premultiplied storage; `color` itself is straight and gets
    // multiplied here. White with alpha 0.5 on an empty pixel stores 0.5 in the four channels, and
    // a second such layer raises them to 0.75. x and y must be within the canvas.
    void over(int x, int y, vec4 color, float coverage) {
        const float a = color.a * coverage;
        vec4& d = px_[static_cast<std::size_t>(y) * w_ + x];
        d = vec4(vec3_of(color) * a, a) + d * (1.0f - a);
    }
    static glm::vec3 vec3_of(vec4 c) { return {c.r, c.g, c.b}; }

    int w_;
    int h_;
    // Row by row from the bottom, w_ pixels to a row.
    std::vector<vec4> px_;  // premultiplied
};

constexpr vec2 C{64.0f, 64.0f};  // centre of a 128-pixel drawing
const vec4 WHITE = rgb(1.0f, 1.0f, 1.0f);

// A shape with a dark gap cut around a slash, then the slash: the "off" look of a toggle icon.
Sdf slashed(Sdf shape) {
    // Cutting a line of half width 11 and then drawing one of 6 leaves a clear gap of 5 pixels on
    // both sides. The shape is captured by value because the returned function outlives the
    // parameter.
    return [shape](vec2 p) { return std::max(shape(p), -segment(p, {26, 26}, {102, 102}, 11.0f)); };
}
void draw_slash(Paint& paint) {
    // The end points must equal those in slashed(), or the slash no longer sits in the middle of
    // its gap.
    const Sdf slash = [](vec2 p) { return segment(p, {26, 26}, {102, 102}, 6.0f); };
    paint.shadow(slash);
    paint.fill(slash, WHITE);
}

// White icon on its shadow.
void white_icon(Paint& paint, const Sdf& shape) {
    paint.shadow(shape);
    paint.fill(shape, WHITE);
}

// ---- the drawings --------------------------------------------------------------------------

float speaker(vec2 p) {
    static constexpr std::array<vec2, 6> body = {vec2{20, 50},  vec2{42, 50}, vec2{66, 26},
                                                 vec2{66, 102}, vec2{42, 78}, vec2{20, 78}};
    // Subtracting 3 grows the outline by 3 pixels and rounds its corners.
    return polygon(p, body) - 3.0f;
}

float sound_waves(vec2 p) {
    // Two arcs around the speaker's mouth at x = 66, open to the right; 0.85 radians is about 49
    // degrees up and down.
    return std::min(arc(p, {66, 64}, 20.0f, 8.0f, 0.0f, 0.85f), arc(p, {66, 64}, 38.0f, 8.0f, 0.0f, 0.85f));
}

float music_note(vec2 p) {
    static constexpr std::array<vec2, 4> beam = {vec2{49, 94}, vec2{111, 106}, vec2{111, 120}, vec2{49, 108}};
    // The stems at x = 52 and 104 stand 12 pixels right of the head centres, within the heads'
    // half width of 16, so the joined parts show no seam.
    float d = ellipse(p, {40, 34}, {16, 12});
    d = std::min(d, ellipse(p, {92, 46}, {16, 12}));
    d = std::min(d, segment(p, {52, 36}, {52, 100}, 4.5f));
    d = std::min(d, segment(p, {104, 48}, {104, 112}, 4.5f));
    return std::min(d, polygon(p, beam));
}

float phone(vec2 p) {
    // The band lies 3.5 pixels either side of the box's outline, so the body reaches 24.5 pixels
    // left and right of the centre.
    float d = ring(rounded_box(p, C, {21, 40}, 8.0f), 7.0f);
    d = std::min(d, circle(p, {64, 34}, 4.0f));
    return std::min(d, segment(p, {56, 94}, {72, 94}, 2.5f));
}

float vibration_marks(vec2 p) {
    // The inner marks end at x = 32 and begin again at 96, about 7 pixels clear of the phone's
    // body, which spans 39.5 to 88.5.
    float d = segment(p, {28, 50}, {28, 78}, 4.0f);
    d = std::min(d, segment(p, {14, 56}, {14, 72}, 4.0f));
    d = std::min(d, segment(p, {100, 50}, {100, 78}, 4.0f));
    return std::min(d, segment(p, {114, 56}, {114, 72}, 4.0f));
}

float gear(vec2 p) {
    float d = circle(p, C, 38.0f);
    for (int k = 0; k < 8; ++k) {
        // Turns the sample point back by k times 45 degrees instead of turning the tooth, so one
        // box on the x axis serves for the eight teeth. It spans radii 31 to 57 and thus overlaps
        // the disc of radius 38.
        const vec2 q = rotate(p - C, -static_cast<float>(k) * PI / 4.0f);
        d = std::min(d, rounded_box(q, {44.0f, 0.0f}, {13.0f, 10.0f}, 3.0f));
    }
    return std::max(d, -circle(p, C, 15.0f));
}

float star_shape(vec2 p, vec2 c, float outer, float inner) {
    std::array<vec2, 10> v{};
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and steps by 36 degrees, with even points on the outer radius and odd
        // ones on the inner, which makes five tips.
        const float a = PI / 2.0f + static_cast<float>(i) * PI / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        v[static_cast<std::size_t>(i)] = c + r * vec2(std::cos(a), std::sin(a));
    }
    return polygon(p, v);
}

void draw_cash(Paint& paint, const FontAtlas& font) {
    // The dark copy lies 4 pixels below the note and is laid first, so just its lower rim shows.
    paint.fill([](vec2 p) { return rounded_box(p, {64, 60}, {56, 36}, 9.0f); }, rgb(0, 0, 0, 0.3f));
    paint.fill([](vec2 p) { return rounded_box(p, {64, 64}, {56, 36}, 9.0f); }, rgb(0.30f, 0.72f, 0.34f));
    paint.fill(
        [](vec2 p) {
            return ring(rounded_box(p, {64, 64}, {47, 27}, 5.0f), 3.0f);
        },
        rgb(0.17f, 0.50f, 0.22f));
    paint.fill([](vec2 p) { return circle(p, {64, 64}, 21.0f); }, rgb(0.62f, 0.90f, 0.60f));
    paint.stamp(font.coverage(FontStyle::Bold, U'$', 46.0f), {64, 64}, rgb(0.10f, 0.38f, 0.14f));
}

void draw_coin(Paint& paint, const FontAtlas& font) {
    paint.fill([](vec2 p) { return circle(p, {64, 60}, 56.0f); }, rgb(0, 0, 0, 0.3f));
    paint.fill([](vec2 p) { return circle(p, C, 56.0f); }, rgb(0.96f, 0.72f, 0.10f));
    paint.fill([](vec2 p) { return circle(p, C, 47.0f); }, rgb(1.0f, 0.84f, 0.25f));
    // An engraved line between radii 38.5 and 41.5, inside the bright face of radius 47.
    paint.fill([](vec2 p) { return ring(circle(p, C, 40.0f), 3.0f); }, rgb(0.88f, 0.62f, 0.06f));
    paint.stamp(font.coverage(FontStyle::Bold, U'$', 60.0f), C, rgb(0.80f, 0.52f, 0.02f));
}

void draw_star(Paint& paint) {
    paint.fill([](vec2 p) { return star_shape(p, {64, 60}, 60.0f, 26.0f) - 2.0f; }, rgb(0, 0, 0, 0.3f));
    paint.fill([](vec2 p) { return star_shape(p, C, 60.0f, 26.0f) - 2.0f; }, rgb(0.90f, 0.58f, 0.05f));
    // The face is 4 pixels inside the star's outline and the layer below 2 outside, which leaves a
    // darker rim 6 pixels wide.
    paint.fill([](vec2 p) { return star_shape(p, C, 60.0f, 26.0f) + 4.0f; }, rgb(1.0f, 0.84f, 0.22f));
}

// A toggle background: a rounded slab with a darker lip at its foot, lit from above.
void draw_button(Paint& paint, vec4 top, vec4 bottom, vec4 lip) {
    // The lip spans y = 2 to 126 and the face, centred at 67, y = 8 to 126. Both share the top
    // edge, so 6 pixels of lip show at the foot.
    paint.fill([](vec2 p) { return rounded_box(p, C, {62, 62}, 30.0f); }, lip);
    paint.shade(
        [](vec2 p) {
            return rounded_box(p, {64, 67}, {62, 59}, 30.0f);
        },
        [top, bottom](vec2 p) {
            // The blend goes from the bottom colour at y = 8 to the top colour at y = 128.
            return glm::mix(bottom, top, std::clamp((p.y - 8.0f) / 120.0f, 0.0f, 1.0f));
        });
}

// A leaderboard row: a deep band colour under a lighter top, with a thin edge of the band's light
// colour, so that white rank and name texts read on it.
void draw_cell(Paint& paint, vec4 deep, vec4 edge) {
    // The box of 62 under one of 58 leaves an edge 4 pixels wide.
    paint.fill([](vec2 p) { return rounded_box(p, C, {62, 62}, 22.0f); }, edge);
    paint.shade(
        [](vec2 p) {
            return rounded_box(p, C, {58, 58}, 19.0f);
        },
        [deep](vec2 p) {
            // The lighter top is the band colour times 1.35, capped per channel: a red of 0.78
            // would be 1.053 and is held at 1. Alpha goes through the same product and cap.
            return glm::mix(deep, glm::min(deep * 1.35f, vec4(1.0f)),
                            std::clamp((p.y - 8.0f) / 120.0f, 0.0f, 1.0f));
        });
}

void draw_panel(Paint& paint) {
    paint.fill([](vec2 p) { return rounded_box(p, C, {62, 62}, 36.0f); }, rgb(0.12f, 0.15f, 0.25f, 0.97f));
    paint.fill(
        [](vec2 p) {
            return ring(rounded_box(p, C, {58, 58}, 32.0f), 4.0f);
        },
        rgb(0.36f, 0.46f, 0.72f));
}

void draw_placeholder(Paint& paint, const FontAtlas& font) {
    paint.shade(
        [](vec2 p) {
            return rounded_box(p, C, {60, 60}, 10.0f);
        },
        [](vec2 p) {
            // Squares of 32 pixels, dark where the column and row numbers have an even sum: (10,
            // 10) gives 0 + 0 and is dark, (40, 10) gives 1 + 0 and is bright.
            const bool dark = (static_cast<int>(p.x / 32.0f) + static_cast<int>(p.y / 32.0f)) % 2 == 0;
            return dark ? rgb(0.55f, 0.0f, 0.55f) : rgb(1.0f, 0.0f, 1.0f);
        });
    paint.stamp(font.coverage(FontStyle::Bold, U'?', 96.0f), C, WHITE);
}

void draw_portrait(Paint& paint) {
    paint.fill([](vec2 p) { return circle(p, C, 62.0f); }, rgb(0.80f, 0.85f, 0.92f));
    // The shoulders stay within the round frame.
    paint.fill(
        [](vec2 p) {
            // The shoulders are a circle reaching up to y = 52, cut to the frame by max(). The
            // head drawn afterwards starts at y = 51 and so touches them.
            return std::max(circle(p, {64, 6}, 46.0f), circle(p, C, 62.0f));
        },
        rgb(0.22f, 0.30f, 0.52f));
    paint.fill([](vec2 p) { return circle(p, {64, 76}, 25.0f); }, rgb(0.92f, 0.74f, 0.58f));
}

void draw_logo(Paint& paint) {
    static constexpr std::array<vec2, 10> shield = {
        vec2{18, 112}, vec2{110, 112}, vec2{110, 62}, vec2{102, 40}, vec2{86, 24},
        vec2{64, 10},  vec2{42, 24},   vec2{26, 40},  vec2{18, 62},  vec2{18, 112}};
    // Takes nine of the ten points. The tenth repeats the first, and polygon() closes the outline
    // by itself.
    const std::span<const vec2> outline(shield.data(), 9);
    paint.fill([outline](vec2 p) { return polygon(p, outline) - 1.0f; }, rgb(0.08f, 0.09f, 0.14f));
    paint.fill([outline](vec2 p) { return polygon(p, outline) + 5.0f; }, WHITE);
    static constexpr std::array<vec2, 6> chevron = {vec2{24, 78},  vec2{64, 54}, vec2{104, 78},
                                                    vec2{104, 94}, vec2{64, 70}, vec2{24, 94}};
    // max() with the same inset outline as the white face keeps the chevron off the dark edge.
    paint.fill([outline](vec2 p) { return std::max(polygon(p, chevron), polygon(p, outline) + 5.0f); },
               rgb(0.62f, 0.62f, 0.66f));
}

void draw_jersey(Paint& paint) {
    static constexpr std::array<vec2, 12> shirt = {
        vec2{42, 118}, vec2{24, 110}, vec2{8, 84},   vec2{28, 72},  vec2{36, 82},   vec2{36, 12},
        vec2{92, 12},  vec2{92, 82},  vec2{100, 72}, vec2{120, 84}, vec2{104, 110}, vec2{86, 118}};
    // Cuts the neckline out with a circle centred above the collar. The three layers share this
    // shape, so edge, cloth and stripe follow the same neck.
    const auto body = [](vec2 p) { return std::max(polygon(p, shirt), -circle(p, {64, 120}, 16.0f)); };
    paint.fill([body](vec2 p) { return body(p) - 1.0f; }, rgb(0.08f, 0.09f, 0.14f));
    paint.fill([body](vec2 p) { return body(p) + 4.0f; }, WHITE);
    // A stripe from y = 25 to 35, limited to the white part of the shirt.
    paint.fill([body](vec2 p) { return std::max(body(p) + 4.0f, std::abs(p.y - 30.0f) - 5.0f); },
               rgb(0.62f, 0.62f, 0.66f));
}

void draw_team_background(Paint& paint) {
    const auto card = [](vec2 p) { return rounded_box(p, C, {62, 62}, 20.0f); };
    paint.shade(card, [](vec2 p) {
        const float t = std::clamp(p.y / 128.0f, 0.0f, 1.0f);
        const bool stripe = static_cast<int>((p.x + p.y) / 16.0f) % 2 == 0;
        // The brightest sum is 0.68 + 0.3 + 0.02 = 1.0, so the grey stays in range. Stripes run
        // diagonally because x + y is constant along them, and change every 16 units of that sum.
        const float v = 0.68f + 0.3f * t + (stripe ? 0.02f : 0.0f);
        return rgb(v, v, v);
    });
}

// ---- the player card -------------------------------------------------------------------------

// A card cover: a rim, a face lit from above and a thin inner line; nine-sliced, so any card size
// keeps its corners.
std::function<void(Paint&)> card_cover(vec4 top, vec4 bottom, vec4 rim) {
    // The colours are captured by value because the function is stored in the list of drawings and
    // runs after card_cover() has returned.
    return [top, bottom, rim](Paint& paint) {
        paint.fill([](vec2 p) { return rounded_box(p, C, {62, 62}, 24.0f); }, rim);
        paint.shade(
            [](vec2 p) {
                return rounded_box(p, C, {55, 55}, 18.0f);
            },
            [top, bottom](vec2 p) {
                return glm::mix(bottom, top, std::clamp((p.y - 10.0f) / 108.0f, 0.0f, 1.0f));
            });
        paint.fill(
            [](vec2 p) {
                return ring(rounded_box(p, C, {47, 47}, 12.0f), 2.5f);
            },
            rgb(1, 1, 1, 0.45f));
    };
}

// A player's stance: joints in drawing pixels, the ball's centre, and an optional rim.
struct Stance {
    // The stance constants below fill these fields by position, so a new or moved field must be
    // matched in each of them. Joints are absolute positions, not offsets from one another.
    vec2 head, neck, hip;
    vec2 left_elbow, left_hand, right_elbow, right_hand;
    vec2 left_knee, left_foot, right_knee, right_foot;
    vec2 ball;
    // Asks draw_stance() for a bar at a fixed place in the upper right; the pose has to be laid
    // out to meet it.
    bool rim = false;
};

float stance_body(vec2 p, const Stance& s) {
    // Joins the head with capsules for trunk, arms and legs. Limbs that share a joint use the same
    // point, and their round ends make the bend smooth.
    float d = circle(p, s.head, 12.0f);
    d = std::min(d, segment(p, s.neck, s.hip, 11.0f));
    d = std::min(
        d, std::min(segment(p, s.neck, s.left_elbow, 5.5f), segment(p, s.left_elbow, s.left_hand, 5.0f)));
    d = std::min(
        d, std::min(segment(p, s.neck, s.right_elbow, 5.5f), segment(p, s.right_elbow, s.right_hand, 5.0f)));
    d = std::min(d,
                 std::min(segment(p, s.hip, s.left_knee, 7.0f), segment(p, s.left_knee, s.left_foot, 6.0f)));
    return std::min(
        d, std::min(segment(p, s.hip, s.right_knee, 7.0f), segment(p, s.right_knee, s.right_foot, 6.0f)));
}

// A dark figure with a light edge, so it reads on every cover, and an orange ball with its seams.
void draw_stance(Paint& paint, const Stance& s) {
    if (s.rim) {
        // Drawn before the figure, so the hands pass in front of the rim.
        paint.fill([](vec2 p) { return segment(p, {86, 112}, {124, 112}, 3.5f); }, rgb(0.95f, 0.42f, 0.12f));
    }
    // The same body grown by 3 pixels is the light edge; it has to be filled before the dark body
    // covers its middle.
    paint.fill([&s](vec2 p) { return stance_body(p, s) - 3.0f; }, rgb(1, 1, 1, 0.85f));
    paint.fill([&s](vec2 p) { return stance_body(p, s); }, rgb(0.10f, 0.13f, 0.24f));
    const vec2 b = s.ball;
    paint.fill([b](vec2 p) { return circle(p, b, 11.0f); }, rgb(0.10f, 0.13f, 0.24f));
    paint.fill([b](vec2 p) { return circle(p, b, 9.0f); }, rgb(0.96f, 0.50f, 0.14f));
    paint.fill(
        [b](vec2 p) {
            // min() of the distances to the two axes gives a cross 1.6 pixels wide. The circle
            // term is zero inside the ball and grows outside, so the lines fade out by radius
            // 10.3, within the dark disc of 11.
            return std::min(std::abs(p.x - b.x), std::abs(p.y - b.y)) - 0.8f +
                   std::max(circle(p, b, 9.0f), 0.0f);
        },
        rgb(0.35f, 0.15f, 0.05f));
}

// Shooting: both hands over the head, the ball on the finger tips.
constexpr Stance kShootStance{{64, 86},  {64, 72}, {64, 42}, {52, 90}, {58, 108}, {76, 90},
                              {68, 108}, {56, 24}, {54, 4},  {72, 24}, {74, 4},   {63, 119}};
// Dribbling: crouched, one hand down on the ball, the other out for balance.
constexpr Stance kDribbleStance{{58, 80}, {60, 66}, {66, 38}, {78, 52}, {86, 34}, {44, 56},
                                {30, 62}, {54, 22}, {44, 4},  {82, 22}, {88, 4},  {90, 18}};
// Laying up: one knee high, the ball lifted to the right.
constexpr Stance kLayupStance{{60, 90}, {60, 76}, {58, 48}, {74, 88}, {88, 104}, {46, 70},
                              {36, 58}, {72, 40}, {74, 22}, {52, 26}, {50, 6},   {96, 110}};
// Dunking: stretched up to the rim, legs folded behind.
constexpr Stance kDunkStance{{72, 88}, {70, 74}, {62, 46}, {86, 92}, {100, 110}, {56, 76}, {44, 64},
                             {50, 34}, {34, 30}, {66, 28}, {48, 16}, {104, 118}, true};
// Celebrating: both arms up in a V, the ball tucked under one foot.
constexpr Stance kCelebrateStance{{64, 90},  {64, 76}, {64, 46}, {46, 92}, {34, 110}, {82, 92},
                                  {94, 110}, {54, 26}, {46, 6},  {74, 26}, {82, 6},   {104, 12}};

// A soft diagonal streak of light for the shine effects: clear at the edges, bright in the middle.
void draw_shine(Paint& paint) {
    // The 0.45 leans the band; it also makes the value grow about 1.1 per pixel, or 6.2 over half
    // a block's diagonal, which the margin of 8 in Paint::shade() still covers.
    const auto band = [](vec2 p) { return std::abs((p.x - 64.0f) + 0.45f * (p.y - 64.0f)) - 12.0f; };
    paint.fill([band](vec2 p) { return band(p) - 10.0f; }, rgb(1, 1, 1, 0.25f));
    paint.fill([band](vec2 p) { return band(p) - 4.0f; }, rgb(1, 1, 1, 0.45f));
    // The layers have horizontal half widths of 22, 16 and 12 pixels, and their alphas build up
    // from 0.25 through about 0.59 to about 0.98 in the middle.
    paint.fill(band, rgb(1, 1, 1, 0.95f));
}

// ---- names -----------------------------------------------------------------------------------

struct Alias {
    // `name` is what a caller may ask for and `drawing` the entry made by build() that answers it.
    std::string_view name;
    std::string_view drawing;
};
// Targets are looked up with exact(), so an alias has to name a drawing and not another alias. A
// drawing with the same name as an alias wins, since find() tries drawings first.
constexpr Alias kAliases[] = {
    {"cash", "ic_cash"},      {"money", "ic_cash"},        {"ic_coin", "coin"},
    {"ic_star", "star"},      {"settings", "ic_settings"}, {"gear", "ic_settings"},
    {"sound", "ic_sound_on"}, {"music", "ic_music_on"},    {"vibration", "ic_vibro_on"},
    {"vibro", "ic_vibro_on"}, {"haptic", "ic_vibro_on"},   {"ic_close", "close"},
    {"x", "close"},           {"ic_check", "check"},       {"ic_play", "play"},
    {"ic_lock", "lock"},
};

// Families: every name with the prefix shares the drawing; `tinted` members get a colour of
// their own from their name.
struct Family {
    std::string_view prefix;
    std::string_view drawing;
    bool tinted;
};
// The first prefix that fits decides, so a longer prefix would have to stand before a shorter one
// that it begins with.
constexpr Family kFamilies[] = {
    {"portrait_", "portrait", false},
    {"logo_", "logo", true},
    {"jersey_", "jersey", true},
    {"team_bg_", "team_bg", true},
};

// A bright colour that stays the same for a name from run to run.
vec4 name_tint(std::string_view name) {
    // Hashes the characters by xor and multiplication; unsigned arithmetic wraps, so the overflow
    // is well defined and the result repeats between runs.
    std::uint32_t h = 2166136261u;
    for (const char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // Maps the hash to a hue from 0 to just under 6, whose whole part picks the case below.
    const float hue = static_cast<float>(h % 360u) / 60.0f;
    const float s = 0.62f;
    const float v = 0.92f;
    const float c = v * s;
    // x is the channel that rises or falls within a sixth of the colour circle. For hue 1.5, c is
    // 0.57 and x 0.285, so case 1 gives (0.285, 0.57, 0).
    const float x = c * (1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f));
    glm::vec3 out{0.0f};
    switch (static_cast<int>(hue)) {
        case 0:
            out = {c, x, 0};
            break;
        case 1:
            out = {x, c, 0};
            break;
        case 2:
            out = {0, c, x};
            break;
        case 3:
            out = {0, x, c};
            break;
        case 4:
            out = {x, 0, c};
            break;
        default:
            out = {c, 0, x};
            break;
    }
    // Adding v - c = 0.35 brings the strongest channel to 0.92 and keeps the weakest off black;
    // hue 1.5 ends as about (0.63, 0.92, 0.35).
    return {out + glm::vec3(v - c), 1.0f};
}

}  // namespace

bool IconSet::build(AtlasImage& image, AtlasPacker& packer, const FontAtlas& font, std::string* error) {
    entries_.clear();
    struct Drawing {
        std::string_view name;
        // The widths, in pixels, of the margins that keep their size when the frame is stretched;
        // zero for pictures that are not sliced.
        glm::vec4 border;
        std::function<void(Paint&)> draw;
    };
    const vec4 none(0.0f);
    // The names are the keys of exact(), kAliases and kFamilies, so they must be unique and a
    // renaming has to reach those tables. Their order here is free, as the entries are sorted
    // later. The references to `font` stay valid because the list ends with this call.
    const std::vector<Drawing> drawings = {
        {"ic_cash", none, [&font](Paint& p) { draw_cash(p, font); }},
        {"coin", none, [&font](Paint& p) { draw_coin(p, font); }},
        {"star", none, draw_star},
        {"ic_settings", none, [](Paint& p) { white_icon(p, gear); }},
        {"ic_sound_on", none,
         [](Paint& p) { white_icon(p, [](vec2 q) { return std::min(speaker(q), sound_waves(q)); }); }},
        {"ic_sound_off", none,
         [](Paint& p) {
             // The cross takes the place of the sound waves, right of the speaker, so this icon
             // needs no slash.
             white_icon(p, [](vec2 q) {
                 float d = speaker(q);
                 d = std::min(d, segment(q, {82, 46}, {110, 82}, 5.5f));
                 return std::min(d, segment(q, {82, 82}, {110, 46}, 5.5f));
             });
         }},
        {"ic_music_on", none, [](Paint& p) { white_icon(p, music_note); }},
        {"ic_music_off", none,
         [](Paint& p) {
             // The gap is cut from the note and from its shadow, and the slash is then laid into
             // it.
             white_icon(p, slashed(music_note));
             draw_slash(p);
         }},
        {"ic_vibro_on", none,
         [](Paint& p) { white_icon(p, [](vec2 q) { return std::min(phone(q), vibration_marks(q)); }); }},
        {"ic_vibro_off", none,
         [](Paint& p) {
             white_icon(p, slashed(phone));
             draw_slash(p);
         }},
        {"close", none,
         [](Paint& p) {
             white_icon(p, [](vec2 q) {
                 return std::min(segment(q, {32, 32}, {96, 96}, 10.0f),
                                 segment(q, {32, 96}, {96, 32}, 10.0f));
             });
         }},
        {"check", none,
         [](Paint& p) {
             white_icon(p, [](vec2 q) {
                 return std::min(segment(q, {26, 66}, {52, 38}, 10.0f),
                                 segment(q, {52, 38}, {102, 92}, 10.0f));
             });
         }},
        {"play", none,
         [](Paint& p) {
             // Static, so the lambda can use it without a capture. Adding 2 below shrinks the
             // triangle by 2 pixels.
             static constexpr std::array<vec2, 3> tri = {vec2{44, 28}, vec2{44, 100}, vec2{104, 64}};
             white_icon(p, [](vec2 q) { return polygon(q, tri) + 2.0f; });
         }},
        {"lock", none,
         [](Paint& p) {
             white_icon(p, [](vec2 q) {
                 // max() with 70 - y keeps the part of the ring above y = 70. The body reaches up
                 // to 74, so the cut ends of the shackle are hidden in it.
                 const float shackle = std::max(ring(circle(q, {64, 80}, 22.0f), 10.0f), 70.0f - q.y);
                 return std::min(rounded_box(q, {64, 46}, {36, 28}, 8.0f), shackle);
             });
         }},
        {"btn_med_green_30px", vec4(40.0f),
         [](Paint& p) {
             // The slab begins 2 pixels from the edge and its corners have a radius of 30, so they
             // end at 32, within the border of 40, and are not distorted by stretching.
             draw_button(p, rgb(0.42f, 0.86f, 0.42f), rgb(0.22f, 0.66f, 0.30f), rgb(0.12f, 0.42f, 0.18f));
         }},
        {"btn_med_gray_30px", vec4(40.0f),
         [](Paint& p) {
             draw_button(p, rgb(0.68f, 0.70f, 0.74f), rgb(0.50f, 0.52f, 0.57f), rgb(0.32f, 0.33f, 0.37f));
         }},
        {"panel_bg", vec4(48.0f), draw_panel},
        // A light face for a label on a coloured button, so a dark or coloured label reads on it.
        {"plate", vec4(30.0f),
         [](Paint& p) {
             p.fill([](vec2 q) { return rounded_box(q, C, {60, 60}, 28.0f); }, rgb(0.97f, 0.98f, 0.96f));
         }},
        {"ic_pause", none,
         [](Paint& p) {
             white_icon(p, [](vec2 q) {
                 return std::min(rounded_box(q, {44, 64}, {13, 38}, 6.0f),
                                 rounded_box(q, {84, 64}, {13, 38}, 6.0f));
             });
         }},
        {"leaderboard_cell_yellow", vec4(30.0f),
         [](Paint& p) { draw_cell(p, rgb(0.78f, 0.56f, 0.06f), rgb(0.93f, 1.0f, 0.35f)); }},
        {"leaderboard_cell_purple", vec4(30.0f),
         [](Paint& p) { draw_cell(p, rgb(0.46f, 0.30f, 0.78f), rgb(0.8f, 0.77f, 1.0f)); }},
        {"leaderboard_cell_green", vec4(30.0f),
         [](Paint& p) { draw_cell(p, rgb(0.12f, 0.56f, 0.32f), rgb(0.21f, 1.0f, 0.55f)); }},
        {"leaderboard_cell_blue", vec4(30.0f),
         [](Paint& p) { draw_cell(p, rgb(0.14f, 0.40f, 0.74f), rgb(0.38f, 0.89f, 1.0f)); }},
        {"portrait", none, draw_portrait},
        {"logo", none, draw_logo},
        {"jersey", none, draw_jersey},
        {"team_bg", vec4(28.0f), draw_team_background},
        {"card_rookie", vec4(40.0f),
         card_cover(rgb(0.86f, 0.58f, 0.34f), rgb(0.52f, 0.30f, 0.14f), rgb(0.36f, 0.20f, 0.09f))},
        {"card_regular", vec4(40.0f),
         card_cover(rgb(0.90f, 0.92f, 0.95f), rgb(0.52f, 0.56f, 0.63f), rgb(0.32f, 0.35f, 0.41f))},
        {"card_pro", vec4(40.0f),
         card_cover(rgb(1.00f, 0.86f, 0.36f), rgb(0.80f, 0.54f, 0.08f), rgb(0.55f, 0.36f, 0.04f))},
        {"card_legend", vec4(40.0f),
         card_cover(rgb(0.74f, 0.52f, 1.00f), rgb(0.30f, 0.12f, 0.62f), rgb(0.95f, 0.80f, 0.30f))},
        {"pose_shoot", none, [](Paint& p) { draw_stance(p, kShootStance); }},
        {"pose_dribble", none, [](Paint& p) { draw_stance(p, kDribbleStance); }},
        {"pose_layup", none, [](Paint& p) { draw_stance(p, kLayupStance); }},
        {"pose_dunk", none, [](Paint& p) { draw_stance(p, kDunkStance); }},
        {"pose_celebrate", none, [](Paint& p) { draw_stance(p, kCelebrateStance); }},
        {"fx_shine", none, draw_shine},
        {"placeholder", none, [&font](Paint& p) { draw_placeholder(p, font); }},
    };

    for (const Drawing& d : drawings) {
        Paint paint(ICON_SIZE, ICON_SIZE);
        d.draw(paint);
        const auto region = packer.place(paint.width(), paint.height());
        if (!region) {
            // Passing a null `error` is allowed and gives up just the message.
            if (error) *error = "the user-interface atlas is full while drawing icons";
            return false;
        }
        paint.blit(image, *region);
        SpriteFrame frame;
        frame.uv_min = image.uv_min(*region);
        frame.uv_max = image.uv_max(*region);
        frame.size = glm::vec2(static_cast<float>(paint.width()), static_cast<float>(paint.height()));
        frame.border = d.border;
        // Separates a real drawing from the fallback, whose flag is cleared below.
        frame.found = true;
        // Copies the name into a string that the entry owns, as the list of drawings is gone after
        // this call.
        entries_.push_back(Entry{std::string(d.name), frame});
    }
    // exact() searches by halves and would miss names in an unsorted list.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    if (const SpriteFrame* p = exact("placeholder")) {
        placeholder_ = *p;
        // The copy is marked as not found, so a caller can tell a fallback; asking for
        // "placeholder" by name still returns the entry with found set.
        placeholder_.found = false;
    }
    return true;
}

const SpriteFrame* IconSet::exact(std::string_view name) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                     [](const Entry& e, std::string_view n) { return e.name < n; });
    // lower_bound() gives the first name not less than the one wanted, which may be a different
    // name or the end, hence both checks. The pointer refers into entries_ and does not outlive
    // the next build().
    return it != entries_.end() && it->name == name ? &it->frame : nullptr;
}

SpriteFrame IconSet::find(std::string_view name) const {
    if (name.empty()) return placeholder_;
    if (const SpriteFrame* f = exact(name)) return *f;
    for (const Alias& a : kAliases) {
        if (a.name == name) {
            if (const SpriteFrame* f = exact(a.drawing)) return *f;
        }
    }
    for (const Family& family : kFamilies) {
        // The name must be longer than the prefix: "logo_7" gets the logo drawing, while a bare
        // "logo_" falls through to the placeholder.
        if (name.size() > family.prefix.size() && name.starts_with(family.prefix)) {
            const SpriteFrame* f = exact(family.drawing);
            if (!f) break;
            // Works on a copy, so the tint stays off the shared entry.
            SpriteFrame member = *f;
            // The whole name is hashed, prefix included, so "logo_7" and "jersey_7" are not given
            // a common colour on purpose.
            if (family.tinted) member.tint = name_tint(name);
            return member;
        }
    }
    return placeholder_;
}

SpriteFrame IconSet::inline_sprite(std::string_view asset, std::string_view name, int index) const {
    // A name outranks the asset, and the asset outranks the index.
    if (!name.empty()) return find(name);
    // An asset stands for a single picture here, so an index above 0 has nothing to refer to and
    // gives the placeholder.
    if (!asset.empty()) return index <= 0 ? find(asset) : placeholder_;
    constexpr int count = static_cast<int>(std::size(DEFAULT_SPRITE_ASSET));
    // With neither name nor asset, the index picks from the default list; a negative or too large
    // one gives the placeholder.
    if (index >= 0 && index < count) return find(DEFAULT_SPRITE_ASSET[index]);
    return placeholder_;
}

std::vector<std::string> IconSet::names() const {
    std::vector<std::string> out;
    // Lists the drawings in sorted order; aliases and family members are resolved in find() and do
    // not appear.
    for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}

}  // namespace cv::render
