#pragma once
// What a web request asks for and what came back: plain records, copied to the worker thread
// and back, never shared.
//
// A failure to get a response at all (bad URL, nothing listening, time-out, ...) is a value in
// WebResponse::error with a readable error_text. An HTTP error status (404, 500) is a response
// like any other: error stays None and status says what the server answered.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/forward.h"

namespace cv {

enum class WebMethod : std::uint8_t { Get, Post };

struct WebHeader {
    std::string name;
    std::string value;
};

struct WebRequest {
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 5.0;
    static constexpr double MAX_TIMEOUT_SECONDS = 600.0;
    static constexpr std::size_t DEFAULT_MAX_RESPONSE_BYTES = 16u * 1024u * 1024u;

    WebMethod method = WebMethod::Get;
    // Absolute http:// or https:// URL. Build paths and queries from outside text with
    // url_path() and QueryString (url.h) so that the text cannot leave its component.
    std::string url;
    // Sent as given. Names are HTTP tokens; neither may hold CR or LF (refused as BadRequest).
    // Without a Content-Type a POST goes out as application/x-www-form-urlencoded.
    std::vector<WebHeader> headers;
    // POST only; a GET with a body is refused as BadRequest.
    std::string body;
    // Whole request, connecting included. Not a number or not above zero: the default (with a
    // warning); above MAX_TIMEOUT_SECONDS: clamped.
    double timeout_seconds = DEFAULT_TIMEOUT_SECONDS;
    // Redirects to http or https are followed, at most 8 (never when loopback is required).
    bool follow_redirects = true;
    // Refuse (as NotLoopback) unless the URL's host is loopback: see is_loopback_host in url.h.
    // Such a request also ignores proxy settings and redirects, so it cannot leave the machine.
    bool require_loopback = false;
    // A longer response body fails as TooLarge instead of filling memory.
    std::size_t max_response_bytes = DEFAULT_MAX_RESPONSE_BYTES;

    [[nodiscard]] static WebRequest get(std::string url);
    [[nodiscard]] static WebRequest post(std::string url, std::string body);
};

enum class WebError : std::uint8_t {
    None,         // a response arrived (whatever its status)
    BadUrl,       // not an absolute http(s) URL, or one curl cannot parse
    BadRequest,   // a header or body the request cannot carry
    NotLoopback,  // loopback was required and the host is not
    Connect,      // could not resolve the host or connect (refused, unreachable)
    Timeout,      // timeout_seconds ran out
    TooLarge,     // the body grew past max_response_bytes
    Transfer,     // the connection failed part way, or another transfer failure
    Unavailable,  // the web module could not start (curl failed to initialise)
};

[[nodiscard]] std::string_view web_error_name(WebError error);

struct WebResponse {
    // HTTP status of the final response; 0 when none arrived.
    int status = 0;
    std::string body;
    // Headers of the final response (after redirects), in arrival order, names as sent.
    std::vector<WebHeader> headers;
    WebError error = WebError::None;
    // Why there is no response, for the log; empty when error is None.
    std::string error_text;

    // A response arrived, whatever its status.
    [[nodiscard]] bool has_response() const { return error == WebError::None; }
    // A response with a 2xx status.
    [[nodiscard]] bool succeeded() const { return has_response() && status >= 200 && status < 300; }
    // The first header of that name (compared without case), if any. Valid while the response is.
    [[nodiscard]] std::optional<std::string_view> header(std::string_view name) const;
};

}  // namespace cv
