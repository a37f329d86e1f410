#include "platform/json/record.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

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

}  // namespace

Result<nlohmann::json> parse(std::string_view text) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and points just past the offending character.
        const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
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
        return Error{"malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                     ": " + parse_reason(e.what())};
    } catch (const nlohmann::json::exception& e) {
        return Error{"malformed JSON: " + parse_reason(e.what())};
    }
}

Result<std::string> read_text_file(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return Error{file.string() + ": is a folder, not a file"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot open (" + std::strerror(errno) + ")"};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return Error{file.string() + ": cannot read"};
    return bytes.str();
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
