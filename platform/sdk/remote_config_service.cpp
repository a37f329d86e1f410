/*
 * Holds remote settings as text and turns them into a bool, float or int only when they are read.
 * Loading goes from file to JSON to a map of texts, and the typed getters look a key up and hand
 * its text to the matching parser. A missing key gives the caller's fallback, while a text that
 * does not parse gives an error naming the key. Adding or removing a key rebuilds the sorted key
 * list and gives it a new generation.
 */
#include "platform/sdk/remote_config_service.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/json/record.h"

namespace cv::sdk {
namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, so the result does not depend on the process locale.
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string in_quotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Passes a success through and puts the key in front of a failure, as in "remote key 'speed':
// 'abc' is not an integer".
template <typename T>
Result<T> with_key(std::string_view key, Result<T> parsed) {
    if (parsed) return parsed;
    return Error{"remote key " + in_quotes(key) + ": " + parsed.error()};
}

}  // namespace

Result<bool> parse_remote_bool(std::string_view text) {
    if (equals_ignoring_case(text, "true")) return true;
    if (equals_ignoring_case(text, "false")) return false;
    return Error{in_quotes(text) + " is not true or false"};
}

Result<float> parse_remote_float(std::string_view text) {
    float value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) return Error{in_quotes(text) + " is out of range for a number"};
    // from_chars() stops at the first character it cannot use, so "1,5" ends at the comma and
    // fails the ptr test. It also accepts "inf" and "nan", which the isfinite() test turns away.
    // Leading spaces, a leading plus sign and empty text fail as well.
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) {
        return Error{in_quotes(text) + " is not a number (write it like 1.5, -2 or 1e3)"};
    }
    return value;
}

Result<int> parse_remote_int(std::string_view text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc::result_out_of_range)
        return Error{in_quotes(text) + " is out of range for an integer"};
    // "12" passes, but "12.5" stops at the point and is refused instead of being cut to 12.
    // 2147483648 has already been reported as out of range above.
    if (ec != std::errc{} || ptr != end) return Error{in_quotes(text) + " is not an integer"};
    return value;
}

Result<RemoteConfigService> RemoteConfigService::from_json_text(std::string_view text) {
    const auto node = json::parse(text);
    if (!node) return Error{node.error()};
    if (!node->is_object()) {
        return Error{"expected a JSON object of key to value, found " +
                     std::string(json::type_phrase(*node))};
    }
    RemoteConfigService service;
    for (auto it = node->begin(); it != node->end(); ++it) {
        const auto& value = it.value();
        if (value.is_string()) {
            service.values_.emplace(it.key(), value.get_ref<const std::string&>());
        } else if (value.is_number() || value.is_boolean() || value.is_object() || value.is_array()) {
            // Stored as JSON text so that the typed getters can parse it later: true becomes
            // "true" and 3 becomes "3".
            service.values_.emplace(it.key(), json::dump(value));
        } else {
            // One such value rejects the whole text, so no partly filled service is returned.
            return Error{"key " + in_quotes(it.key()) + " holds " + std::string(json::type_phrase(value)) +
                         "; give it a text, number, boolean, object or array"};
        }
    }
    service.rebuild_keys();
    return service;
}

Result<RemoteConfigService> RemoteConfigService::load(const std::filesystem::path& file) {
    const auto text = json::read_text_file(file);
    if (!text) return Error{text.error()};
    auto service = from_json_text(text.value());
    if (!service) return Error{file.string() + ": " + service.error()};
    return service;
}

const std::string* RemoteConfigService::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::string RemoteConfigService::get_text(std::string_view key, std::string_view fallback) const {
    const std::string* value = find(key);
    return value ? *value : std::string(fallback);
}

Result<bool> RemoteConfigService::get_bool(std::string_view key, bool fallback) const {
    const std::string* value = find(key);
    // The fallback covers only an absent key. A stored text that is not a boolean comes back as a
    // failure, so the caller can tell the two apart.
    if (!value) return fallback;
    return with_key(key, parse_remote_bool(*value));
}

Result<float> RemoteConfigService::get_float(std::string_view key, float fallback) const {
    const std::string* value = find(key);
    if (!value) return fallback;
    return with_key(key, parse_remote_float(*value));
}

Result<int> RemoteConfigService::get_int(std::string_view key, int fallback) const {
    const std::string* value = find(key);
    if (!value) return fallback;
    return with_key(key, parse_remote_int(*value));
}

bool RemoteConfigService::contains(std::string_view key) const {
    return find(key) != nullptr;
}

void RemoteConfigService::set(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // The key list is unchanged, so the generation stays as it is. A reader that caches by
        // generation must still read values afresh.
        it->second = std::string(value);
        return;
    }
    values_.emplace(std::string(key), std::string(value));
    rebuild_keys();
}

void RemoteConfigService::remove(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    rebuild_keys();
}

void RemoteConfigService::clear() {
    values_.clear();
    keys_.clear();
    // 0 is never given out by rebuild_keys(), so a reader holding an earlier list sees the change.
    // The user tag is kept.
    keys_generation_ = 0;
}

void RemoteConfigService::rebuild_keys() {
    // Process-wide, so a service assigned over another never repeats the generation it replaced.
    static std::atomic<std::uint64_t> generations{0};
    // Incremented before use, so the first list built in the process gets 1.
    keys_generation_ = ++generations;
    keys_.clear();
    keys_.reserve(values_.size());
    // The map iterates in ascending key order, which is what sorts the list.
    for (const auto& [key, value] : values_) keys_.push_back(key);
}

}  // namespace cv::sdk
