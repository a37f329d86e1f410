#pragma once
// The build's settings for the outside services (`--settings FILE`, JSON). Every member is
// optional; a missing one keeps the default below, an unknown one is ignored:
//
//     {
//       "app_version": "1.0",
//       "platform": "android",                     // android | ios | editor
//       "advertising_id": "",
//       "ad_sdk_key": "",
//       "ad_units": {"banner": [], "interstitial": [], "rewarded": []},
//       "attribution_app_token": "",
//       "attribution_milestone_tokens": {"10": "", "20": "", "30": "", "40": "", "50": ""},
//       "app_keys": {"android": "", "other": ""},
//       "ads": {},                                // the ad network simulation's own block
//       "record_haptics": false                   // haptic lines in events.jsonl (many a second)
//     }
//
// The keys and tokens are secrets: nothing here writes them anywhere, and error messages name the
// member that was wrong, never its value. (So BuildSettings deliberately has no write().)
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/result.h"
#include "platform/json/forward.h"

namespace cv::sdk {

struct AdUnits {
    std::vector<std::string> banner;
    std::vector<std::string> interstitial;
    std::vector<std::string> rewarded;

    void read(json::Reader& reader);
};

struct AppKeys {
    std::string android;
    std::string other;  // every platform but Android

    void read(json::Reader& reader);
};

struct BuildSettings {
    std::string app_version = "1.0";
    Platform platform = Platform::Android;
    std::string advertising_id;
    std::string ad_sdk_key;
    AdUnits ad_units;
    std::string attribution_app_token;
    // Attribution event token by level number text ("10" ... "50").
    std::map<std::string, std::string> attribution_milestone_tokens;
    AppKeys app_keys;
    // Left as JSON for the ad network simulation to read with its own record.
    nlohmann::json ads = nlohmann::json::object();
    // A held meter taps every few frames: most of a long run's event log would be haptic lines,
    // so they are written only when asked for (tests of the haptics, `--record-haptics`).
    bool record_haptics = false;

    void read(json::Reader& reader);

    // The milestone token for a level number, empty when there is none.
    std::string_view milestone_token(int level) const;
    // The app key of a platform.
    std::string_view app_key(Platform on) const {
        return on == Platform::Android ? app_keys.android : app_keys.other;
    }
};

// The settings from a JSON text or file; a bad text names the member or position that was wrong.
Result<BuildSettings> parse_build_settings(std::string_view text);
Result<BuildSettings> load_build_settings(const std::filesystem::path& file);

}  // namespace cv::sdk
