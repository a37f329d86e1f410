#pragma once
// Quality: the three look levels the player can switch between at run time. Each level sets the
// shadow map (on or off, and its size), the resolution the scene is drawn at (a fraction of the
// window, scaled up when shown) and the multisample count of the scene's colour buffer.
#include <optional>
#include <string_view>

namespace cv::render {

enum class Quality { High, Medium, Low };

struct QualitySettings {
    bool shadows = true;
    int shadow_map_size = 2048;     // texels per side; 0 when shadows are off
    float resolution_scale = 1.0f;  // of the window's pixels, in (0, 1]
    int msaa_samples = 4;           // 0 means no multisampling
};

[[nodiscard]] constexpr QualitySettings settings_for(Quality quality) {
    switch (quality) {
        case Quality::High:
            return {true, 2048, 1.0f, 4};
        case Quality::Medium:
            return {true, 1024, 0.75f, 2};
        case Quality::Low:
            return {false, 0, 0.5f, 0};
    }
    return {};
}

[[nodiscard]] constexpr const char* quality_name(Quality quality) {
    switch (quality) {
        case Quality::High:
            return "high";
        case Quality::Medium:
            return "medium";
        case Quality::Low:
            return "low";
    }
    return "high";
}

// "high", "medium" or "low"; anything else gives nothing.
[[nodiscard]] constexpr std::optional<Quality> quality_from_name(std::string_view name) {
    if (name == "high") return Quality::High;
    if (name == "medium") return Quality::Medium;
    if (name == "low") return Quality::Low;
    return std::nullopt;
}

}  // namespace cv::render
