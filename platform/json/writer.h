#pragma once
// Writing plain records back to JSON. Members come out in the order the record writes them:
//
//     void write(cv::json::Writer& w) const {
//         w.member("level", Level);
//         w.member("price", Price);
//     }
//
// The same member types as the reader; an empty std::optional is written as null. Floats are
// written in their shortest form (0.1f comes out as 0.1, not 0.10000000149011612).
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/forward.h"
#include "platform/json/reader.h"

namespace cv::json {

template <typename T>
concept WritableRecord = requires(const T& record, Writer& writer) {
    record.write(writer);
};

template <typename T>
nlohmann::ordered_json to_value(const T& value);

class Writer {
public:
    explicit Writer(nlohmann::ordered_json& node) : node_(node) {
        if (!node_.is_object()) node_ = nlohmann::ordered_json::object();
    }

    template <typename T>
    void member(std::string_view name, const T& value) {
        node_[std::string(name)] = to_value(value);
    }

    nlohmann::ordered_json& node() { return node_; }

private:
    nlohmann::ordered_json& node_;
};

namespace detail {
// A float widened to the double whose shortest text is the float's own shortest text.
double widen_float(float value);
}  // namespace detail

template <typename T>
nlohmann::ordered_json to_value(const T& value) {
    if constexpr (std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>) {
        return nlohmann::ordered_json(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        return detail::widen_float(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (detail::is_optional<T>::value) {
        if (!value) return nullptr;
        return to_value(*value);
    } else if constexpr (detail::is_vector<T>::value) {
        auto items = nlohmann::ordered_json::array();
        for (const auto& item : value) items.push_back(to_value(item));
        return items;
    } else if constexpr (detail::is_text_map<T>::value) {
        auto items = nlohmann::ordered_json::object();
        for (const auto& [key, item] : value) items[key] = to_value(item);
        return items;
    } else if constexpr (WritableRecord<T>) {
        auto node = nlohmann::ordered_json::object();
        Writer writer(node);
        value.write(writer);
        return node;
    } else {
        static_assert(detail::always_false<T>,
                      "cv::json cannot write this type: give it write(cv::json::Writer&) const");
        return nullptr;
    }
}

}  // namespace cv::json
