#pragma once
// The analytics service's parameter bag: values under text keys, each a text, a 32-bit integer or
// a double, plus one custom data text. Kept in the order first set; setting a key again replaces
// its value in place.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace cv::sdk {

class ParameterBag {
public:
    using Value = std::variant<std::string, std::int32_t, double>;
    using Entry = std::pair<std::string, Value>;

    // One name per value type, so that a literal never lands in the wrong one.
    void set_text(std::string_view key, std::string_view value) { put(key, Value(std::string(value))); }
    void set_int(std::string_view key, std::int32_t value) { put(key, Value(value)); }
    void set_double(std::string_view key, double value) { put(key, Value(value)); }
    void set_custom_data(std::string_view data) { custom_data_ = std::string(data); }

    const std::vector<Entry>& entries() const { return entries_; }
    const std::string& custom_data() const { return custom_data_; }
    // nullptr when the key was never set.
    const Value* find(std::string_view key) const;
    bool empty() const { return entries_.empty() && custom_data_.empty(); }

    // The values as a JSON object in their order (custom data not included).
    nlohmann::ordered_json to_json() const;

private:
    void put(std::string_view key, Value value);

    std::vector<Entry> entries_;
    std::string custom_data_;
};

}  // namespace cv::sdk
