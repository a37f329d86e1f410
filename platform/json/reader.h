#pragma once
// Reading plain records from JSON values, with the engine's rules:
// - a missing member keeps the default the record gave it;
// - an unknown member is ignored;
// - a member of the wrong type is a failure that names the member ("teams[2].name").
// Messages never quote the values they refused, so secrets in settings files stay out of logs.
//
// A record says which members it has in a `read` function:
//
//     struct Product {
//         int Level = 0;
//         double Price = 0;
//         std::vector<std::string> Tags;
//         void read(cv::json::Reader& r) {
//             r.member("level", Level);
//             r.member("price", Price);
//             r.member("tags", Tags);
//         }
//     };
//
// Supported member types: bool, integers (range checked), float and double, std::string, enums
// (as their integer), std::vector, std::optional (null = empty), std::map<std::string, T>,
// nlohmann::json (taken as is) and records with `read(Reader&)`.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/forward.h"

namespace cv::json {

template <typename T>
concept ReadableRecord = requires(T& record, Reader& reader) {
    record.read(reader);
};

// "a string", "an object": JSON type names for messages.
std::string_view type_phrase(const nlohmann::json& node);
// "member 'a.b'" or "the top" when `where` is empty.
std::string describe(std::string_view where);
// `where` + "." + name, or name alone at the top.
std::string member_path(std::string_view where, std::string_view name);

template <typename T>
bool read_value(const nlohmann::json& node, T& out, const std::string& where, std::string& error);

class Reader {
public:
    // `where` names `node` in messages: empty at the top of a document, "teams[2]" below it.
    explicit Reader(const nlohmann::json& node, std::string where = {})
        : node_(node), where_(std::move(where)) {}

    // Reads member `name` into `value` when the node has it; otherwise `value` keeps its default.
    // A wrong type records a failure (the first one is kept) and leaves `value` as it was.
    template <typename T>
    void member(std::string_view name, T& value) {
        if (!node_.is_object()) return;
        const auto it = node_.find(name);
        if (it == node_.end()) return;
        T read = value;
        std::string error;
        if (read_value(*it, read, member_path(where_, name), error)) {
            value = std::move(read);
        } else if (error_.empty()) {
            error_ = std::move(error);
        }
    }

    bool has(std::string_view name) const { return node_.is_object() && node_.contains(name); }

    // A record's own check on a member, e.g. fail("price", "must not be negative").
    void fail(std::string_view name, std::string_view message);

    bool ok() const { return error_.empty(); }
    // The first failure; empty when ok().
    const std::string& error() const { return error_; }

    const nlohmann::json& node() const { return node_; }
    const std::string& where() const { return where_; }

private:
    const nlohmann::json& node_;
    std::string where_;
    std::string error_;
};

namespace detail {

template <typename T>
struct is_vector : std::false_type {};
template <typename T, typename A>
struct is_vector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct is_optional : std::false_type {};
template <typename T>
struct is_optional<std::optional<T>> : std::true_type {};

template <typename T>
struct is_text_map : std::false_type {};
template <typename T, typename C, typename A>
struct is_text_map<std::map<std::string, T, C, A>> : std::true_type {};

template <typename T>
inline constexpr bool always_false = false;

std::string wrong_type(std::string_view where, std::string_view expected, const nlohmann::json& node);

template <typename T>
bool read_integer(const nlohmann::json& node, T& out, const std::string& where, std::string& error) {
    if (!node.is_number_integer()) {
        error = wrong_type(where, "an integer", node);
        return false;
    }
    bool fits = false;
    if (node.is_number_unsigned()) {
        const auto v = node.get<std::uint64_t>();
        fits = v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (fits) out = static_cast<T>(v);
    } else {
        const auto v = node.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            fits = v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                   v <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
        } else {
            fits = v >= 0 && static_cast<std::uint64_t>(v) <= std::numeric_limits<T>::max();
        }
        if (fits) out = static_cast<T>(v);
    }
    if (!fits) error = describe(where) + ": integer out of range for its member";
    return fits;
}

}  // namespace detail

template <typename T>
bool read_value(const nlohmann::json& node, T& out, const std::string& where, std::string& error) {
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        out = node;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!node.is_boolean()) {
            error = detail::wrong_type(where, "true or false", node);
            return false;
        }
        out = node.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!detail::read_integer(node, raw, where, error)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return detail::read_integer(node, out, where, error);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!node.is_number()) {
            error = detail::wrong_type(where, "a number", node);
            return false;
        }
        const double v = node.get<double>();
        if (std::isfinite(v) && std::abs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
            error = describe(where) + ": number out of range for its member";
            return false;
        }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!node.is_string()) {
            error = detail::wrong_type(where, "a string", node);
            return false;
        }
        out = node.get_ref<const std::string&>();
        return true;
    } else if constexpr (detail::is_optional<T>::value) {
        if (node.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type inner = out.value_or(typename T::value_type{});
        if (!read_value(node, inner, where, error)) return false;
        out = std::move(inner);
        return true;
    } else if constexpr (detail::is_vector<T>::value) {
        if (!node.is_array()) {
            error = detail::wrong_type(where, "an array", node);
            return false;
        }
        T items;
        items.reserve(node.size());
        for (std::size_t i = 0; i < node.size(); ++i) {
            typename T::value_type item{};
            if (!read_value(node[i], item, where + "[" + std::to_string(i) + "]", error)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else if constexpr (detail::is_text_map<T>::value) {
        if (!node.is_object()) {
            error = detail::wrong_type(where, "an object", node);
            return false;
        }
        T items;
        for (auto it = node.begin(); it != node.end(); ++it) {
            typename T::mapped_type item{};
            if (!read_value(it.value(), item, member_path(where, it.key()), error)) return false;
            items.emplace(it.key(), std::move(item));
        }
        out = std::move(items);
        return true;
    } else if constexpr (ReadableRecord<T>) {
        if (!node.is_object()) {
            error = detail::wrong_type(where, "an object", node);
            return false;
        }
        Reader reader(node, where);
        out.read(reader);
        if (!reader.ok()) {
            error = reader.error();
            return false;
        }
        return true;
    } else {
        static_assert(detail::always_false<T>,
                      "cv::json cannot read this type: give it read(cv::json::Reader&)");
        return false;
    }
}

}  // namespace cv::json
