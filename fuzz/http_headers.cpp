// The response header reader, fed line by line as curl hands a response's head over: any bytes
// give a list of headers whose names and values are trimmed and hold no line break, a status line
// starts the list again, and the lookup by name finds the first header of that name in any case.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http_worker.h"
#include "platform/net/web_request.h"

namespace {

bool Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return text.empty() || (!blank(text.front()) && !blank(text.back()) && text.back() != '\r');
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cv::WebResponse response;
    std::size_t lines_since_status = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        // curl gives one line per call, its line ending included.
        const std::size_t newline = text.find('\n', from);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
        const std::string_view line = text.substr(from, end - from);
        from = end;
        const std::size_t before = response.headers.size();
        cv::net_detail::read_header_line(line, response.headers);
        if (line.starts_with("HTTP/")) {
            if (!response.headers.empty()) std::abort();
            lines_since_status = 0;
            continue;
        }
        ++lines_since_status;
        if (response.headers.size() < before || response.headers.size() > before + 1) std::abort();
        if (response.headers.size() > lines_since_status) std::abort();
    }
    for (const cv::WebHeader& header : response.headers) {
        if (header.name.find(':') != std::string::npos) std::abort();
        if (!Trimmed(header.name) || !Trimmed(header.value)) std::abort();
        if (header.name.find('\n') != std::string::npos || header.value.find('\n') != std::string::npos) {
            std::abort();
        }
        const auto found = response.header(header.name);
        if (!found) std::abort();
        for (const cv::WebHeader& earlier : response.headers) {
            if (SameName(earlier.name, header.name)) {
                if (*found != earlier.value) std::abort();
                break;
            }
        }
    }
    return 0;
}
