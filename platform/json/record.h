#pragma once
// JSON text and files to records and back. Nothing here throws: malformed text, a missing file or
// a member of the wrong type comes back as a cv::Error whose message says where
// ("levels.json: malformed JSON at line 3, column 7: ...", "member 'teams[2].name': expected a
// string, found a number").
//
//     const auto level = cv::json::load_record<LevelData>(path);
//     if (!level) { cv::log::error("{}; using the built-in level", level.error()); ... }
//
//     const std::string text = cv::json::write_record(level.value());
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"

namespace cv::json {

// Whole text to a JSON value. Malformed text fails with the line and column of the character
// where reading stopped.
Result<nlohmann::json> parse(std::string_view text);

// A file's bytes; fails with the file's name and the reason.
Result<std::string> read_text_file(const std::filesystem::path& file);
// A file's bytes written at once (the folder must exist). Fails with the file's name.
Status write_text_file(const std::filesystem::path& file, std::string_view text);

// A file parsed to a JSON value; messages start with the file's name.
Result<nlohmann::json> load(const std::filesystem::path& file);

// Compact (indent < 0) or indented text; invalid UTF-8 in strings is replaced, never thrown.
std::string dump(const nlohmann::ordered_json& value, int indent = -1);
std::string dump(const nlohmann::json& value, int indent = -1);

// A value read from a JSON node, starting from `start` (the defaults that missing members keep).
template <typename T>
Result<T> read_record(const nlohmann::json& node, T start = T{}) {
    std::string error;
    if (!read_value(node, start, std::string{}, error)) return Error{std::move(error)};
    return start;
}

template <typename T>
Result<T> parse_record(std::string_view text, T start = T{}) {
    auto node = parse(text);
    if (!node) return Error{node.error()};
    return read_record<T>(node.value(), std::move(start));
}

template <typename T>
Result<T> load_record(const std::filesystem::path& file, T start = T{}) {
    auto node = load(file);
    if (!node) return Error{node.error()};
    auto record = read_record<T>(node.value(), std::move(start));
    if (!record) return Error{file.filename().string() + ": " + record.error()};
    return record;
}

template <typename T>
std::string write_record(const T& record, int indent = -1) {
    return dump(to_value(record), indent);
}

// Written with a trailing newline, indented by default so that saved files read well in diffs.
template <typename T>
Status save_record(const std::filesystem::path& file, const T& record, int indent = 2) {
    return write_text_file(file, write_record(record, indent) + "\n");
}

}  // namespace cv::json
