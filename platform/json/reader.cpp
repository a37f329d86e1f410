/*
 * Builds the reader's failure messages and widens floats for the writer. A path grows through
 * member_path as reading descends, describe puts it into words, and wrong_type adds the expected
 * type and the one type_phrase finds.
 */
#include "platform/json/reader.h"

#include <charconv>

#include "platform/json/writer.h"

namespace cv::json {

std::string_view type_phrase(const nlohmann::json& node) {
    switch (node.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            // The library stores signed and unsigned integers as separate types; messages treat
            // them alike.
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number with a fraction";
        case nlohmann::json::value_t::binary:
            return "binary data";
        case nlohmann::json::value_t::discarded:
            return "nothing";
    }
    return "an unknown value";
}

std::string describe(std::string_view where) {
    if (where.empty()) return "the top";
    return "member '" + std::string(where) + "'";
}

// For example, "teams[2]" and "name" give "teams[2].name".
std::string member_path(std::string_view where, std::string_view name) {
    if (where.empty()) return std::string(name);
    std::string path;
    path.reserve(where.size() + 1 + name.size());
    path.append(where).append(".").append(name);
    return path;
}

void Reader::fail(std::string_view name, std::string_view message) {
    // Shares error_ with member(), so a record's own check cannot replace an earlier read failure.
    if (!error_.empty()) return;
    error_ = describe(member_path(where_, name)) + ": " + std::string(message);
}

namespace detail {

std::string wrong_type(std::string_view where, std::string_view expected, const nlohmann::json& node) {
    return describe(where) + ": expected " + std::string(expected) + ", found " +
           std::string(type_phrase(node));
}

double widen_float(float value) {
    // Through the float's shortest text, read back as a double (locale-free both ways).
    char text[32];
    // For 0.2f the text is "0.2", which reads back as the double 0.2, while a plain cast gives
    // 0.20000000298023224. to_chars writes no terminating zero, so the read must stop at
    // written.ptr.
    const auto written = std::to_chars(text, text + sizeof text, value);
    double wide = static_cast<double>(value);
    if (written.ec != std::errc{}) return wide;
    const auto read = std::from_chars(text, written.ptr, wide);
    // Falls back to the plain cast, which holds the float's exact value.
    if (read.ec != std::errc{}) return static_cast<double>(value);
    return wide;
}

}  // namespace detail
}  // namespace cv::json
