#pragma once
// The remote configuration service: a flat set of text values under text keys, as the analytics
// service delivers them. Filled from a JSON object file (`--remote-config FILE`); with no file the
// service is empty and every caller's default applies.
//
// Typed reads parse the stored text: booleans are "true" or "false" in any case; numbers are in
// invariant culture ("1.5", "-2", "1e3"; never "1,5"). A stored text that does not parse is a
// failure the caller must look at (the caller then uses its own default and says so).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace cv::sdk {

class RemoteConfigService {
public:
    RemoteConfigService() = default;

    // A JSON object of key to value. A string value is kept as is; a number or boolean as its JSON
    // text; an object or array as its compact JSON text (remote lists are JSON held in text).
    // Anything else (null, or text that is not an object) is an error naming the key.
    static Result<RemoteConfigService> from_json_text(std::string_view text);
    // The same from a file; errors start with the file's name.
    static Result<RemoteConfigService> load(const std::filesystem::path& file);

    // The stored text, or `fallback` when the key is absent.
    std::string get_text(std::string_view key, std::string_view fallback) const;
    // `fallback` when absent; a failure when the stored text is not "true"/"false" (any case).
    Result<bool> get_bool(std::string_view key, bool fallback) const;
    // `fallback` when absent; a failure when the stored text is not a whole finite number.
    Result<float> get_float(std::string_view key, float fallback) const;
    // `fallback` when absent; a failure when the stored text is not a whole 32-bit integer.
    Result<int> get_int(std::string_view key, int fallback) const;

    bool contains(std::string_view key) const;
    // Every key held, in ascending byte order. Valid until the next change.
    const std::vector<std::string>& keys() const { return keys_; }
    // Changes whenever the key list does (and differs between services with different lists), so
    // a reader may keep what it worked out from keys() until this moves.
    std::uint64_t keys_generation() const { return keys_generation_; }

    // The tag the service gives this user (empty until set).
    const std::string& user_tag() const { return user_tag_; }

    void set(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    void clear();
    void set_user_tag(std::string_view tag) { user_tag_ = std::string(tag); }

private:
    const std::string* find(std::string_view key) const;
    void rebuild_keys();

    std::map<std::string, std::string, std::less<>> values_;
    std::vector<std::string> keys_;
    std::uint64_t keys_generation_ = 0;  // 0: no key was ever held
    std::string user_tag_;
};

// The text parsers behind the typed reads, for callers that hold remote text themselves.
Result<bool> parse_remote_bool(std::string_view text);
Result<float> parse_remote_float(std::string_view text);
Result<int> parse_remote_int(std::string_view text);

}  // namespace cv::sdk
