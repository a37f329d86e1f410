#pragma once
// Shared pieces of the rendering tests: a display check, PNG reading, colour classes and pixel
// counts over regions of a screenshot.
#include <stb_image.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "app/screenshot.h"
#include "app/window_runner.h"

namespace render_test {

// Rendering tests need an X display (scripts/test runs them under xvfb-run -a). Without one the
// test is skipped with this reason; with one, every check runs and a missing renderer fails.
inline bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (display && *display) || (wayland && *wayland) || (driver && *driver);
}
#define REQUIRE_DISPLAY()                                              \
    if (!::render_test::HaveDisplay())                                 \
    GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test " \
                    "does)"

// A window of that size for `seconds` of game time in frames of exactly 1/60 s without vsync, so
// that its pictures repeat.
inline WindowRunOptions RepeatableWindow(int width, int height, double seconds) {
    WindowRunOptions window;
    window.width = width;
    window.height = height;
    window.seconds = seconds;
    window.frameDt = 1.0 / 60.0;
    window.vsync = false;
    return window;
}

inline Image LoadPng(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return {};
    image.rgba.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

inline glm::vec3 At(const Image& image, int x, int y) {
    const std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

// Hue in degrees (0 red, 120 green, 240 blue), saturation and value of a colour.
struct Hsv {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
};
inline Hsv ToHsv(glm::vec3 c) {
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    Hsv out;
    out.v = mx;
    out.s = mx > 0.0f ? d / mx : 0.0f;
    if (d <= 1e-6f) return out;
    if (mx == c.r)
        out.h = 60.0f * std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
    else if (mx == c.g)
        out.h = 60.0f * ((c.b - c.r) / d + 2.0f);
    else
        out.h = 60.0f * ((c.r - c.g) / d + 4.0f);
    return out;
}

// The colour classes the checks look for, loose enough for lighting and shading.
// The court floor: a warm tan wood (base 0.8, 0.55, 0.32 in the park).
inline bool IsFloor(glm::vec3 c) {
    const Hsv h = ToHsv(c);
    return h.h >= 15.0f && h.h <= 45.0f && h.s >= 0.25f && h.s <= 0.75f && h.v >= 0.3f;
}
// The rim and the ball: a saturated orange.
inline bool IsOrange(glm::vec3 c) {
    const Hsv h = ToHsv(c);
    return h.h >= 5.0f && h.h <= 35.0f && h.s >= 0.6f && h.v >= 0.35f;
}
// The meter's green band and the cash icon's note.
inline bool IsGreen(glm::vec3 c) {
    const Hsv h = ToHsv(c);
    return h.h >= 95.0f && h.h <= 150.0f && h.s >= 0.4f && h.v >= 0.3f;
}
// The meter's fill: a warm yellow.
inline bool IsYellow(glm::vec3 c) {
    const Hsv h = ToHsv(c);
    return h.h >= 38.0f && h.h <= 60.0f && h.s >= 0.6f && h.v >= 0.6f;
}
inline bool IsWhite(glm::vec3 c) {
    return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}

struct Region {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// Share of the region's pixels (clipped to the image) for which `test` holds; 0 for an empty one.
template <typename Test>
double Share(const Image& image, Region r, Test test) {
    const int x0 = std::max(0, static_cast<int>(std::floor(r.min.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(r.min.y)));
    const int x1 = std::min(image.width, static_cast<int>(std::ceil(r.max.x)));
    const int y1 = std::min(image.height, static_cast<int>(std::ceil(r.max.y)));
    if (x1 <= x0 || y1 <= y0) return 0.0;
    long hits = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) hits += test(At(image, x, y)) ? 1 : 0;
    }
    return static_cast<double>(hits) / static_cast<double>((x1 - x0) * (y1 - y0));
}

inline Region Around(glm::vec2 centre, float half) {
    return {centre - half, centre + half};
}

}  // namespace render_test
