#pragma once
// Building URLs from outside text, and telling whether a URL stays on this machine.
//
// Text from data (a spreadsheet id, a sheet name, an endpoint read from a file) goes into a URL
// only through url_escape, url_path or QueryString, so that "/", "?", "&", "#", "%" or spaces in
// it stay inside their own path segment or query value:
//
//     const std::string url = base + cv::url_path({"spreadsheets", "d", sheet_id, "gviz", "tq"}) +
//                             "?" + cv::QueryString().add("tqx", "out:csv").add("sheet", name).str();
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/net/forward.h"

namespace cv {

// Percent-encodes every byte outside the unreserved characters (ALPHA DIGIT - . _ ~), with
// upper-case hex digits. Text is taken as bytes: UTF-8 "é" becomes "%C3%A9".
[[nodiscard]] std::string url_escape(std::string_view text);

// "/" followed by the escaped segments joined by "/": url_path({"a b", "c/d"}) is "/a%20b/c%2Fd".
// No segments gives "/".
[[nodiscard]] std::string url_path(std::initializer_list<std::string_view> segments);

// "key=value&key=value", each key and value escaped; without the leading "?".
class QueryString {
public:
    QueryString& add(std::string_view key, std::string_view value);
    [[nodiscard]] std::string str() const { return text_; }
    [[nodiscard]] bool empty() const { return text_.empty(); }

private:
    std::string text_;
};

// True only when the URL's host is a loopback address written plainly: "localhost" (any case),
// a dotted IPv4 address of four decimal parts in 127.0.0.0/8 ("127.255.0.3"), or the IPv6
// loopback in brackets ("[::1]", "[0:0:0:0:0:0:0:1]"). Takes "scheme://authority/...",
// "//authority/..." or a bare "host:port/..." (the form local services write into their files).
//
// The host is the one after any userinfo, so "http://127.0.0.1@evil.com/" is not loopback, nor
// are "127.0.0.1.evil.com" or "localhost.evil.com". Forms that some parsers read as loopback and
// others do not are refused: hex, octal or shortened IPv4 ("0x7f.1", "0177.0.0.1", "127.1",
// "2130706433"), IPv4-mapped IPv6, zone ids, more than one "@", a bad port, and any URL holding
// spaces, control characters, backslashes or non-ASCII bytes.
[[nodiscard]] bool is_loopback_host(std::string_view url);

// The same test for a host alone, as it appears in a URL (IPv6 in brackets).
[[nodiscard]] bool is_loopback_hostname(std::string_view host);

}  // namespace cv
