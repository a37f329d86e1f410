#pragma once
// The game's single typed entry point to the remote configuration service.
//
// Callers name a value by a RemoteKey member and pass the default that applies when the service
// has nothing readable for it; every read names its default and versioning explicitly. Each read
// asks the service for the value again, so a value takes effect at the caller's next read. The
// member's key text is worked out again whenever the service's key list, the app version or the
// platform has changed since the last read of that member (the answer cannot differ otherwise),
// so reads made every frame allocate nothing.
//
// An unreadable value is reported once per key and value: a bad value read every frame writes one
// error line, and a new bad value for the same key is reported again.
//
// The bool and float getters have their own names (GetRemoteBoolWithKey, GetRemoteFloatWithKey):
// with one overloaded name a text literal default would silently pick the bool getter.
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/services/RemoteKey.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/json/record.h"
#include "platform/sdk/remote_config_service.h"

class RemoteConfigUtility {
public:
    static constexpr std::string_view LOG_ORIGIN = "[REMOTE_CONFIG_UTIL]";
    static constexpr std::string_view IOSPlatform = "_os_ios";
    static constexpr std::string_view AndroidPlatform = "_os_android";

    // The single instance, over the process-wide service and application facts; made on first use.
    static RemoteConfigUtility& GetInstance();
    // Drops the single instance (a new run in the same process); the next GetInstance makes it.
    static void ResetInstance() { _instance.reset(); }

    // An instance over a given service and build (tools and tests); both must outlive it.
    RemoteConfigUtility(const cv::sdk::RemoteConfigService& service, const cv::ApplicationInfo& application);

    std::string GetRemoteWithKey(RemoteKey remoteKey, std::string_view defaultValue = "",
                                 bool isVersioned = true);
    bool GetRemoteBoolWithKey(RemoteKey remoteKey, bool defaultValue = true, bool isVersioned = true);
    float GetRemoteFloatWithKey(RemoteKey remoteKey, float defaultValue = 0, bool isVersioned = true);

    // Refuse defaults of the wrong kind at compile time instead of converting them.
    template <typename T>
    requires(!std::is_same_v<T, bool>) bool GetRemoteBoolWithKey(RemoteKey, T, bool = true) = delete;
    template <typename T>
    requires(std::is_same_v<T, bool> ||
             std::is_pointer_v<T>) float GetRemoteFloatWithKey(RemoteKey, T, bool = true) = delete;

    // The text read as a JSON record T (see platform/json). Blank text is no object: the result is
    // empty, not the default. Text that is not a readable T gives the default with an error line.
    template <typename T>
    std::optional<T> GetRemoteJsonWithKey(RemoteKey remoteKey, T defaultValue, bool isVersioned = true);

    // The service's key text for a member: the platform and app-version variant that applies.
    std::string GetOrvellKey(RemoteKey remoteKey, bool isVersioned) const;

    std::string GetTag() const;
    std::string GetApplicationVersion() const;

    // True the first time the service's text under `key` is found unreadable, false when that same
    // text was reported already: callers write their error line only when it answers true.
    bool IsNewBadValue(std::string_view key);

    // Informational; silent in release builds. LogErr always writes to the error log.
    void Log(std::string_view message) const;
    void LogErr(std::string_view message) const;

private:
    template <typename T>
    static std::string TextOf(const T& value, std::string_view raw);

    // The key text of a member as GetOrvellKey gives it, kept while what it depends on holds.
    const std::string& ResolvedKey(RemoteKey remoteKey, bool isVersioned);

    struct ResolvedKeyEntry {
        bool valid = false;
        std::uint64_t keysGeneration = 0;
        bool onIos = false;
        std::string version;
        std::string key;
    };
    std::array<ResolvedKeyEntry, REMOTE_KEY_COUNT * 2> _resolvedKeys;

    // The key and text of every bad value reported so far.
    std::set<std::pair<std::string, std::string>, std::less<>> _reportedBadValues;

    static std::unique_ptr<RemoteConfigUtility> _instance;
    const cv::sdk::RemoteConfigService* _orvellRemoteConfig;
    const cv::ApplicationInfo* _application;
};

// Orders key texts as the platform's culture-aware sort does for these keys: punctuation before
// digits before letters, letters without regard to case, each digit by its character (so "1.10"
// sorts before "1.9"). Ties fall back to byte order.
bool RemoteKeyTextLess(std::string_view a, std::string_view b);

template <typename T>
std::string RemoteConfigUtility::TextOf(const T& value, std::string_view raw) {
    if constexpr (cv::json::WritableRecord<T>) {
        return cv::json::write_record(value);
    } else {
        return std::string(raw);
    }
}

template <typename T>
std::optional<T> RemoteConfigUtility::GetRemoteJsonWithKey(RemoteKey remoteKey, T defaultValue,
                                                           bool isVersioned) {
    const std::string key = GetOrvellKey(remoteKey, isVersioned);
    const std::string text = GetRemoteWithKey(remoteKey, "", isVersioned);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        Log(fmt::format("{0} Parsed remote key {1} with value {2}", LOG_ORIGIN, key, ""));
        return std::nullopt;
    }
    auto parsed = cv::json::parse_record<T>(text);
    if (!parsed) {
        if (!IsNewBadValue(key)) return defaultValue;
        LogErr(fmt::format("{0} Parsing remote key {1} failed using default value {2}.", LOG_ORIGIN, key,
                           TextOf(defaultValue, "")));
        cv::log::warn("{0} {1}: {2}", LOG_ORIGIN, key, parsed.error());
        return defaultValue;
    }
    Log(fmt::format("{0} Parsed remote key {1} with value {2}", LOG_ORIGIN, key,
                    TextOf(parsed.value(), text)));
    return std::move(parsed).value();
}
