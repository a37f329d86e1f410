/*
 * Builds GET and POST requests, names errors for display and looks up response headers. The
 * factories set the method, URL and body and leave the other fields at their defaults, for the
 * caller to change before sending.
 */
#include "platform/net/web_request.h"

#include <utility>

namespace cv {
namespace {

bool same_ascii_text_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

WebRequest WebRequest::get(std::string url) {
    WebRequest request;
    request.method = WebMethod::Get;
    request.url = std::move(url);
    return request;
}

WebRequest WebRequest::post(std::string url, std::string body) {
    WebRequest request;
    request.method = WebMethod::Post;
    request.url = std::move(url);
    request.body = std::move(body);
    return request;
}

std::string_view web_error_name(WebError error) {
    // The switch has no default, so a compiler can warn about an enumerator added without a name.
    // The final return covers values outside the enum.
    switch (error) {
        case WebError::None:
            return "none";
        case WebError::BadUrl:
            return "bad URL";
        case WebError::BadRequest:
            return "bad request";
        case WebError::NotLoopback:
            return "not loopback";
        case WebError::Connect:
            return "cannot connect";
        case WebError::Timeout:
            return "timeout";
        case WebError::TooLarge:
            return "response too large";
        case WebError::Transfer:
            return "transfer failed";
        case WebError::Unavailable:
            return "web requests unavailable";
    }
    return "unknown";
}

// The view points into headers, so changing that list can invalidate it. A header present with an
// empty value gives an empty view, while nullopt means it is absent.
std::optional<std::string_view> WebResponse::header(std::string_view name) const {
    for (const WebHeader& h : headers) {
        if (same_ascii_text_ignoring_case(h.name, name)) return std::string_view(h.value);
    }
    return std::nullopt;
}

}  // namespace cv
