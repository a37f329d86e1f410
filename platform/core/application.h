#pragma once
// Facts about the running build: its version text and the platform it reports. Set once from the
// command line and the build settings before the game scene starts; read anywhere.
#include <optional>
#include <string>
#include <string_view>

namespace cv {

enum class Platform { Android, IOS, Editor };

struct ApplicationInfo {
    std::string version = "1.0";
    Platform platform = Platform::Android;

    bool is_ios() const { return platform == Platform::IOS; }
    bool is_editor() const { return platform == Platform::Editor; }
};

// The process-wide facts; tests may change them and put them back.
ApplicationInfo& application();

// "android", "ios" or "editor"; anything else is not a platform.
std::optional<Platform> parse_platform(std::string_view text);
std::string_view platform_name(Platform platform);

}  // namespace cv
