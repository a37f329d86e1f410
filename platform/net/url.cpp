/*
 * Escapes outside text for use in URLs and decides whether a URL's host is plainly loopback. Path
 * segments and query parts go through append_escaped, which works byte by byte. The loopback test
 * peels a URL down to its authority, drops userinfo and port, and passes the remaining host to
 * is_loopback_hostname, which accepts localhost, 127.x.x.x or the IPv6 loopback. Text that does
 * not parse cleanly counts as not loopback.
 */
#include "platform/net/url.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace cv {
namespace {

bool is_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_unreserved(char c) {
    return is_alpha(c) || is_digit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Appends to out, so callers can build up a longer string. The cast matters where char is signed:
// byte 0xC3 would be negative and index outside HEX, while unsigned it gives 12 and 3, hence
// "%C3".
void append_escaped(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (const char c : text) {
        if (is_unreserved(c)) {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += HEX[byte >> 4];
            out += HEX[byte & 0x0f];
        }
    }
}

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." )
bool is_scheme(std::string_view text) {
    if (text.empty() || !is_alpha(text.front())) return false;
    for (const char c : text) {
        if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// Five digits at most keep value at or below 99999, so it cannot overflow. Empty text passes with
// value 0, so "localhost:" is accepted, while 65536 is not.
bool is_port(std::string_view text) {
    if (text.size() > 5) return false;
    unsigned value = 0;
    for (const char c : text) {
        if (!is_digit(c)) return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= 65535;
}

// The second argument must already be lower case, because only the first is folded.
bool equals_ignoring_case(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char folded = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (folded != lower[i]) return false;
    }
    return true;
}

// Four decimal parts 0..255 without leading zeros (a leading zero means octal to some parsers).
bool is_loopback_ipv4(std::string_view host) {
    int parts = 0;
    int first = -1;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find('.', start);
        const std::string_view part = host.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // An empty part covers an empty host as well as a leading, doubled or trailing dot. Three
        // digits at most keep value below 1000.
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part.front() == '0')) return false;
        int value = 0;
        for (const char c : part) {
            if (!is_digit(c)) return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return false;
        if (parts == 0) first = value;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Counting every part refuses both "127.1" with 2 and "127.0.0.1.5" with 5.
    return parts == 4 && first == 127;
}

bool is_loopback_ipv6(std::string_view inside_brackets) {
    // inet_pton refuses zone ids ("%25eth0") and IPvFuture forms itself; the length test keeps
    // the copy bounded.
    char text[INET6_ADDRSTRLEN + 1] = {};
    // Stopping one short of the buffer size leaves room for the terminating zero that inet_pton
    // needs and the view does not have.
    if (inside_brackets.empty() || inside_brackets.size() >= sizeof(text)) return false;
    // Hex digits and colons only: a zero byte would end the copy early ("[::1\0junk]"), and the
    // dotted forms ("::0.0.0.1") are read differently by different parsers.
    for (const char c : inside_brackets) {
        if (!is_digit(c) && !(c >= 'a' && c <= 'f') && !(c >= 'A' && c <= 'F') && c != ':') return false;
    }
    std::memcpy(text, inside_brackets.data(), inside_brackets.size());
    in6_addr address{};
    if (inet_pton(AF_INET6, text, &address) != 1) return false;
    // Comparing the parsed bytes makes "::1" and "0:0:0:0:0:0:0:1" equal.
    return std::memcmp(&address, &in6addr_loopback, sizeof(address)) == 0;
}

}  // namespace

std::string url_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text);
    return out;
}

std::string url_path(std::initializer_list<std::string_view> segments) {
    if (segments.size() == 0) return std::string(1, '/');
    std::string out;
    for (const std::string_view segment : segments) {
        out += '/';
        // "." and ".." are unreserved but would be folded away as dot segments by the client.
        if (segment == ".") {
            out += "%2E";
        } else if (segment == "..") {
            out += "%2E%2E";
        } else {
            append_escaped(out, segment);
        }
    }
    return out;
}

// Pairs stay in call order and repeated keys are kept. An empty value still writes its "=", as in
// "k=".
QueryString& QueryString::add(std::string_view key, std::string_view value) {
    if (!text_.empty()) text_ += '&';
    append_escaped(text_, key);
    text_ += '=';
    append_escaped(text_, value);
    return *this;
}

bool is_loopback_hostname(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        return is_loopback_ipv6(host.substr(1, host.size() - 2));
    }
    return equals_ignoring_case(host, "localhost") || is_loopback_ipv4(host);
}

bool is_loopback_host(std::string_view url) {
    // Parsers disagree about these; whoever sends the request might read another host.
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f || c == '\\') return false;
    }

    std::string_view rest = url;
    const std::size_t colon = rest.find(':');
    if (colon != std::string_view::npos && is_scheme(rest.substr(0, colon)) &&
        rest.substr(colon + 1).starts_with("//")) {
        rest.remove_prefix(colon + 3);
    } else if (rest.starts_with("//")) {
        rest.remove_prefix(2);
    }
    // Otherwise a bare "host:port/..." ("localhost:8080" is not scheme "localhost").

    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Userinfo goes before the port is looked for, since in "user:pw@localhost:80" the first colon
    // belongs to the userinfo.
    const std::size_t at = authority.find('@');
    if (at != std::string_view::npos) {
        if (authority.find('@', at + 1) != std::string_view::npos) return false;
        authority.remove_prefix(at + 1);
    }

    std::string_view host;
    std::string_view after_host;
    // Brackets are handled first because an IPv6 address has colons of its own. They stay on the
    // host, since is_loopback_hostname recognises IPv6 by them.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        after_host = authority.substr(close + 1);
    } else {
        const std::size_t port_colon = authority.find(':');
        host = authority.substr(0, port_colon);
        if (port_colon != std::string_view::npos) after_host = authority.substr(port_colon);
    }
    // What follows the host must be nothing or a port, so "[::1]x" is refused.
    if (!after_host.empty() && (after_host.front() != ':' || !is_port(after_host.substr(1)))) return false;

    return is_loopback_hostname(host);
}

}  // namespace cv
