/*
 * Holds the process-wide build facts and converts platforms to and from lower-case names. Both
 * conversions must list the same spellings; parsing is exact, so "Android" gives nullopt.
 */
#include "platform/core/application.h"

namespace cv {

ApplicationInfo& application() {
    static ApplicationInfo info;
    return info;
}

std::optional<Platform> parse_platform(std::string_view text) {
    if (text == "android") return Platform::Android;
    if (text == "ios") return Platform::IOS;
    if (text == "editor") return Platform::Editor;
    return std::nullopt;
}

std::string_view platform_name(Platform platform) {
    switch (platform) {
        case Platform::Android:
            return "android";
        case Platform::IOS:
            return "ios";
        case Platform::Editor:
            return "editor";
    }
    // Reached only by a value outside the enum.
    return "android";
}

}  // namespace cv
