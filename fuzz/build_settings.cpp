// The build settings file: any bytes give settings or a message, and accepted settings hold the
// values the services start from.
#include "platform/sdk/build_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto settings = cv::sdk::parse_build_settings(text);
    if (!settings) {
        if (!settings.error().starts_with("settings: ")) std::abort();
        return 0;
    }
    if (settings->app_version.empty() || !settings->ads.is_object()) std::abort();
    for (const int level : {10, 20, 30, 40, 50}) (void)settings->milestone_token(level);
    (void)settings->app_key(settings->platform);
    return 0;
}
