#include "platform/json/record.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/core/files.h"

namespace cv::json {
namespace {

// nlohmann's message without its exception tag, its position (we give our own) and the text it
// last read, which may be a secret from a settings file.
std::string parse_reason(const std::string& what) {
    std::string reason = what;
    if (const auto at = reason.find("parse error"); at != std::string::npos) {
        if (const auto colon = reason.find(": ", at); colon != std::string::npos) reason.erase(0, colon + 2);
    }
    if (const auto last = reason.find("; last read"); last != std::string::npos) reason.erase(last);
    return reason;
}

// Copying, comparing and writing a value recurse once per level, so text nested deeper than any
// of our files would overflow the stack there. Returns where the limit is passed, if it is.
constexpr std::size_t MAX_DEPTH = 256;

std::optional<std::size_t> too_deep_at(std::string_view text) {
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_DEPTH) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

std::string line_and_column(std::string_view text, std::size_t end) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

Result<nlohmann::json> parse(std::string_view text) {
    if (const auto at = too_deep_at(text)) {
        return Error{"malformed JSON at " + line_and_column(text, *at) + ": nested deeper than " +
                     std::to_string(MAX_DEPTH) + " levels"};
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and points just past the offending character.
        const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        return Error{"malformed JSON at " + line_and_column(text, end) + ": " + parse_reason(e.what())};
    } catch (const nlohmann::json::exception& e) {
        return Error{"malformed JSON: " + parse_reason(e.what())};
    }
}

Result<std::string> read_text_file(const std::filesystem::path& file) {
    auto bytes = files::read_whole_file(file);
    if (!bytes) return Error{file.string() + ": " + bytes.error()};
    return bytes;
}

Status write_text_file(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return Error{file.string() + ": cannot open for writing (" + std::strerror(errno) + ")"};
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) return Error{file.string() + ": cannot write"};
    return {};
}

Result<nlohmann::json> load(const std::filesystem::path& file) {
    auto text = read_text_file(file);
    if (!text) return Error{text.error()};
    auto node = parse(text.value());
    if (!node) return Error{file.filename().string() + ": " + node.error()};
    return node;
}

std::string dump(const nlohmann::ordered_json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string dump(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace cv::json
