/*
 * Fills the settings records from JSON through json::Reader and adds the checks that a member's
 * type alone cannot express. Parsing a text and loading a file share these read methods, and both
 * put a "settings" prefix on the error.
 */
#include "platform/sdk/build_settings.h"

#include "platform/json/record.h"

namespace cv::sdk {

void AdUnits::read(json::Reader& reader) {
    reader.member("banner", banner);
    reader.member("interstitial", interstitial);
    reader.member("rewarded", rewarded);
}

void AppKeys::read(json::Reader& reader) {
    reader.member("android", android);
    reader.member("other", other);
}

void BuildSettings::read(json::Reader& reader) {
    reader.member("app_version", app_version);
    if (app_version.empty()) reader.fail("app_version", "must not be empty");

    // The text starts as the name of the current platform, so a missing member parses back to the
    // default; only text that parse_platform rejects is reported.
    std::string platform_text(platform_name(platform));
    reader.member("platform", platform_text);
    if (const auto parsed = parse_platform(platform_text)) {
        platform = *parsed;
    } else {
        reader.fail("platform", "must be android, ios or editor");
    }

    reader.member("advertising_id", advertising_id);
    reader.member("ad_sdk_key", ad_sdk_key);
    reader.member("ad_units", ad_units);
    reader.member("attribution_app_token", attribution_app_token);
    reader.member("attribution_milestone_tokens", attribution_milestone_tokens);
    reader.member("app_keys", app_keys);
    reader.member("ads", ads);
    if (!ads.is_object()) reader.fail("ads", "expected an object");
    reader.member("record_haptics", record_haptics);
}

// The key is the plain decimal text, so level 10 finds "10" but not "010". A missing entry and an
// empty token look alike to the caller. The view points into the map and must not outlive that
// entry.
std::string_view BuildSettings::milestone_token(int level) const {
    const auto it = attribution_milestone_tokens.find(std::to_string(level));
    return it == attribution_milestone_tokens.end() ? std::string_view{} : std::string_view(it->second);
}

Result<BuildSettings> parse_build_settings(std::string_view text) {
    auto settings = json::parse_record<BuildSettings>(text);
    if (!settings) return Error{"settings: " + settings.error()};
    return settings;
}

Result<BuildSettings> load_build_settings(const std::filesystem::path& file) {
    auto settings = json::load_record<BuildSettings>(file);
    if (!settings) return Error{"settings " + settings.error()};
    return settings;
}

}  // namespace cv::sdk
