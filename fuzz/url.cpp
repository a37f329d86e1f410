// The URL builders and the loopback checker. Escaping keeps only unreserved bytes and %XX and
// decodes back to the text; a URL judged loopback holds no byte that parsers read differently,
// and curl, which sends the request, reads the same loopback host from it.
//
// Input: one byte choosing the check, then the text.
#include "platform/net/url.h"

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower-case digits are never written
}

// Undoes url_escape, aborting on anything it would not have written. A path segment may also
// escape its dots (url_path writes "." and ".." as %2E).
std::string Unescape(std::string_view escaped, bool dots_escaped = false) {
    std::string out;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (IsUnreserved(c)) {
            out += c;
            continue;
        }
        if (c != '%' || i + 2 >= escaped.size()) std::abort();
        const int high = HexValue(escaped[i + 1]);
        const int low = HexValue(escaped[i + 2]);
        if (high < 0 || low < 0) std::abort();
        const char byte = static_cast<char>(high * 16 + low);
        if (IsUnreserved(byte) && !(dots_escaped && byte == '.')) std::abort();  // unreserved bytes stay
        out += byte;
        i += 2;
    }
    return out;
}

// curl's reading of the host, as the request worker asks for it; empty when curl refuses.
std::string CurlHost(const std::string& url) {
    CURLU* handle = curl_url();
    if (!handle) return {};
    std::string host;
    char* part = nullptr;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) {
        host = part;
    }
    curl_free(part);
    curl_url_cleanup(handle);
    return host;
}

bool IsWebScheme(std::string_view url) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::string head;
    for (const char c : url.substr(0, 8)) head += lower(c);
    return head.starts_with("http://") || head.starts_with("https://");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (choice % 3 == 0) {
        const std::string escaped = cv::url_escape(text);
        if (Unescape(escaped) != text) std::abort();
        // Each path segment stays one segment, and dot segments are escaped so that none folds away.
        const std::string path = cv::url_path({text, text});
        const std::size_t middle = path.find('/', 1);
        if (path.front() != '/' || middle == std::string::npos ||
            path.find('/', middle + 1) != std::string::npos) {
            std::abort();
        }
        const std::string first = path.substr(1, middle - 1);
        if (first == "." || first == ".." || Unescape(first, text == "." || text == "..") != text ||
            path.substr(middle + 1) != first)
            std::abort();
        return 0;
    }

    const bool loopback = cv::is_loopback_host(text);
    if (loopback) {
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte <= 0x20 || byte >= 0x7f || c == '\\') std::abort();
        }
        // The worker hands curl the URL as a C string: what it reads must be the same host.
        if (IsWebScheme(text)) {
            const std::string url(text);
            const std::string host = CurlHost(url);
            if (!host.empty() && !cv::is_loopback_hostname(host)) std::abort();
        }
    }
    if (choice % 3 == 2 && cv::is_loopback_hostname(text)) {
        // A loopback host stays loopback with a port and a path, and only as the whole host.
        const std::string host(text);
        if (!cv::is_loopback_host("http://" + host + "/") ||
            !cv::is_loopback_host("//" + host + ":8080/a?b#c") ||
            cv::is_loopback_host("http://" + host + ".example.com/") ||
            cv::is_loopback_host("http://" + host + "@example.com/")) {
            std::abort();
        }
    }
    return 0;
}
