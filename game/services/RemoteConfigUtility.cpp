/*
 * Works out which published key applies to a RemoteKey member on this platform and app version,
 * then reads the value under it as text, bool or float. The getters ask ResolvedKey for the key
 * text; it keeps the answers of GetOrvellKey in _resolvedKeys and works one out again only when
 * its inputs have changed. The service and the application facts are held by pointer and read on
 * every call. A value that cannot be read gives the caller's default, and IsNewBadValue decides
 * whether that is logged.
 */
#include "game/services/RemoteConfigUtility.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdk/services.h"

namespace {

// Release builds define COURTVALE_RELEASE_BUILD; the development build keeps the info lines.
#if defined(COURTVALE_RELEASE_BUILD)
constexpr bool INFO_LOG_ENABLED = false;
#else
constexpr bool INFO_LOG_ENABLED = true;
#endif

// Lowers ASCII letters only and so does not depend on the locale: "MATCH_LENGTH" gives
// "match_length".
std::string ToLowerInvariant(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Sort class of a byte: punctuation and symbols, then digits, then letters, then anything else.
int CharClass(unsigned char c) {
    if (c >= '0' && c <= '9') return 1;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return 2;
    // Digits and letters are gone by now, so '_' and '.' end up in class 0.
    if (c < 0x80) return 0;
    return 3;
}

unsigned char FoldCase(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The info lines are formatted only when something reads them.
bool InfoWanted() {
    // The constant comes first, so a release build answers false without asking the logger.
    return INFO_LOG_ENABLED && cv::log::wanted(cv::log::Level::Info);
}

bool Contains(const std::vector<std::string>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

bool RemoteKeyTextLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        const int classA = CharClass(ca);
        const int classB = CharClass(cb);
        // The class outranks the byte value: '_' sorts before '1' although its byte is the higher
        // one.
        if (classA != classB) return classA < classB;
        const unsigned char fa = FoldCase(ca);
        const unsigned char fb = FoldCase(cb);
        if (fa != fb) return fa < fb;
    }
    // One text is a prefix of the other. The shorter goes first, so "_v1.2" comes before
    // "_v1.2_os_ios".
    if (a.size() != b.size()) return a.size() < b.size();
    // Only texts of equal length that differ at most in case get here. Identical ones compare
    // false both ways, as std::sort requires.
    return a < b;
}

std::unique_ptr<RemoteConfigUtility> RemoteConfigUtility::_instance;

RemoteConfigUtility& RemoteConfigUtility::GetInstance() {
    // ResetInstance destroys the object along with its key cache and its list of reported values,
    // so a reference obtained earlier must not be used after it.
    if (!_instance) {
        _instance =
            std::make_unique<RemoteConfigUtility>(cv::sdk::services().remote_config, cv::application());
    }
    return *_instance;
}

RemoteConfigUtility::RemoteConfigUtility(const cv::sdk::RemoteConfigService& service,
                                         const cv::ApplicationInfo& application)
    : _orvellRemoteConfig(&service), _application(&application) {}

// For version 1.4 on iOS, MATCH_LENGTH tries "match_length_v1.4_os_ios", then "match_length_v1.4",
// then the closest listed key below that.
std::string RemoteConfigUtility::GetOrvellKey(RemoteKey remoteKey, bool isVersioned) const {
    const std::string baseKey = ToLowerInvariant(RemoteKeyName(remoteKey));
    const std::vector<std::string>& keys = _orvellRemoteConfig->keys();
    const bool onIos = _application->is_ios();
    const std::string_view platform = onIos ? IOSPlatform : AndroidPlatform;
    const std::string_view otherPlatform = onIos ? AndroidPlatform : IOSPlatform;

    // Without versioning there is no search: the platform's own key if it is listed, else the bare
    // name, listed or not.
    if (!isVersioned) {
        std::string platformKey = baseKey + std::string(platform);
        return Contains(keys, platformKey) ? platformKey : baseKey;
    }

    const std::string versionPrefix = baseKey + "_v";
    std::string versionedKey = versionPrefix + _application->version;
    if (std::string platformKey = versionedKey + std::string(platform); Contains(keys, platformKey)) {
        return platformKey;
    }
    if (Contains(keys, versionedKey)) return versionedKey;

    // The value published for the nearest earlier version: the closest key sorting below ours.
    std::vector<std::string_view> candidates;
    for (const std::string& key : keys) {
        // The "_v" in the prefix keeps longer names out: "inter_ingame_training_v" does not match
        // the keys of INTER_INGAME_TRAINING_DURATION. Keys of the other platform are dropped, so
        // they can never be chosen as the fallback.
        if (key.starts_with(versionPrefix) && key.find(otherPlatform) == std::string::npos)
            candidates.push_back(key);
    }
    if (candidates.empty()) return versionedKey;
    // Our own key goes in as a marker. It is not in the service's list, as checked above, so the
    // find below can only hit this entry. The entries are views into the key list and
    // versionedKey, hence the copy made on return.
    candidates.push_back(versionedKey);
    std::sort(candidates.begin(), candidates.end(), RemoteKeyTextLess);
    const auto at = std::find(candidates.begin(), candidates.end(), std::string_view(versionedKey));
    if (at == candidates.begin()) return versionedKey;
    // With "_v1.2", "_v1.2_os_ios" and "_v1.5" listed and version 1.4, the marker sorts third and
    // the entry before it, "_v1.2_os_ios", is the answer.
    return std::string(*(at - 1));
}

// The reference points into the cache entry, whose text changes when the same member is next
// resolved under new conditions.
const std::string& RemoteConfigUtility::ResolvedKey(RemoteKey remoteKey, bool isVersioned) {
    static const std::string outOfRange;
    const auto index = static_cast<std::size_t>(remoteKey);
    if (index >= REMOTE_KEY_COUNT) {
        LogErr(fmt::format("{0} RemoteKey {1} is not a member.", LOG_ORIGIN, static_cast<int>(remoteKey)));
        return outOfRange;
    }
    // Two slots for each member, unversioned then versioned: MATCH_LENGTH (5) uses 10 and 11.
    ResolvedKeyEntry& entry = _resolvedKeys[index * 2 + (isVersioned ? 1 : 0)];
    const bool onIos = _application->is_ios();
    const std::uint64_t generation = _orvellRemoteConfig->keys_generation();
    // The version counts only for the versioned slot, since an unversioned key text does not
    // contain it.
    if (!entry.valid || entry.keysGeneration != generation || entry.onIos != onIos ||
        (isVersioned && entry.version != _application->version)) {
        entry.key = GetOrvellKey(remoteKey, isVersioned);
        entry.keysGeneration = generation;
        entry.onIos = onIos;
        entry.version = _application->version;
        entry.valid = true;
    }
    return entry.key;
}

std::string RemoteConfigUtility::GetRemoteWithKey(RemoteKey remoteKey, std::string_view defaultValue,
                                                  bool isVersioned) {
    const std::string& key = ResolvedKey(remoteKey, isVersioned);
    std::string value = _orvellRemoteConfig->get_text(key, defaultValue);
    if (InfoWanted()) Log(fmt::format("{0} Parsed remote key {1} with value {2}", LOG_ORIGIN, key, value));
    return value;
}

bool RemoteConfigUtility::GetRemoteBoolWithKey(RemoteKey remoteKey, bool defaultValue, bool isVersioned) {
    const std::string& key = ResolvedKey(remoteKey, isVersioned);
    const auto value = _orvellRemoteConfig->get_bool(key, defaultValue);
    // An empty result is treated as unreadable text. The default is returned each time, while the
    // error line depends on IsNewBadValue.
    if (!value) {
        if (IsNewBadValue(key))
            LogErr(fmt::format("{0} Parsing remote key {1} failed using default value {2}.", LOG_ORIGIN, key,
                               defaultValue));
        return defaultValue;
    }
    if (InfoWanted())
        Log(fmt::format("{0} Parsed remote key {1} with value {2}", LOG_ORIGIN, key, value.value()));
    return value.value();
}

float RemoteConfigUtility::GetRemoteFloatWithKey(RemoteKey remoteKey, float defaultValue, bool isVersioned) {
    const std::string& key = ResolvedKey(remoteKey, isVersioned);
    const auto value = _orvellRemoteConfig->get_float(key, defaultValue);
    // Handled as in the bool getter: one error line for a new bad text, the default on every read.
    if (!value) {
        if (IsNewBadValue(key))
            LogErr(fmt::format("{0} Parsing remote key {1} failed using default value {2}.", LOG_ORIGIN, key,
                               defaultValue));
        return defaultValue;
    }
    if (InfoWanted())
        Log(fmt::format("{0} Parsed remote key {1} with value {2}", LOG_ORIGIN, key, value.value()));
    return value.value();
}

bool RemoteConfigUtility::IsNewBadValue(std::string_view key) {
    // The raw text is part of the entry, so a key whose bad value goes from "x" to "y" and back to
    // "x" is reported twice, not three times.
    std::pair<std::string, std::string> entry{std::string(key), _orvellRemoteConfig->get_text(key, "")};
    return _reportedBadValues.insert(std::move(entry)).second;
}

std::string RemoteConfigUtility::GetTag() const {
    return _orvellRemoteConfig->user_tag();
}

std::string RemoteConfigUtility::GetApplicationVersion() const {
    return _application->version;
}

void RemoteConfigUtility::Log(std::string_view message) const {
    // The message is passed as an argument, not as the format string, so braces inside a remote
    // value are not taken for placeholders.
    if constexpr (INFO_LOG_ENABLED) cv::log::info("{}", message);
}

void RemoteConfigUtility::LogErr(std::string_view message) const {
    cv::log::error("{}", message);
}
