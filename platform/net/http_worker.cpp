/*
 * Runs HTTP transfers on one background thread through a curl multi handle. submit checks a
 * request on the calling thread, builds a Transfer that owns its curl handles and queues it; run
 * moves queued transfers into active_, lets curl make progress and turns completed ones into
 * Finished records. A refused request goes straight to finished_ through finish_now. Both sides
 * share their lists under mutex_, and curl_multi_wakeup tells the worker that something changed.
 * curl holds pointers into a running Transfer, so it must stay at one address until its handle has
 * left the multi handle.
 */
#include "platform/net/http_worker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/core/log.h"
#include "platform/net/url.h"

namespace cv::net_detail {
namespace {

constexpr long MAX_REDIRECTS = 8;
// The worker wakes at least this often even with nothing to do; send, cancel and shutdown wake
// it at once, so this only bounds how stale curl's own timers can get.
constexpr int IDLE_POLL_MS = 1000;

// Concurrent callers wait for the one initialisation and read the same result. A failure is
// remembered too, so later calls do not try again.
bool curl_started() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

CURLM* as_multi(void* p) {
    return static_cast<CURLM*>(p);
}

bool is_token_char(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool same_name(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The result is a view into the caller's text, to be copied if it must outlive it. "
// text/html\r\n" becomes "text/html".
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

void read_header_line(std::string_view line, std::vector<WebHeader>& headers) {
    if (line.starts_with("HTTP/")) {
        // A new status line: a redirect, a 100 Continue or a proxy's reply came before.
        headers.clear();
        return;
    }
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        // Obsolete line folding continues the previous header's value.
        // A blank continuation adds nothing, and an empty value gets no leading space.
        const std::string_view more = trim(line);
        if (!headers.empty() && !more.empty()) {
            std::string& value = headers.back().value;
            if (!value.empty()) value += ' ';
            value += more;
        }
        return;
    }
    // Splitting at the first colon leaves later ones in the value: "Via: a:80" gives the name Via
    // and the value "a:80".
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;  // the blank line ending the headers
    headers.push_back(
        WebHeader{std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
}

// Everything one request needs while in flight, owned by a unique_ptr that moves from submit to
// incoming_ to active_. Not copyable, because curl keeps raw pointers to the object and its
// buffers.
struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    CURLU* url = nullptr;
    curl_slist* headers = nullptr;
    std::string body;  // the POST body curl reads from; must outlive the transfer
    std::size_t max_response_bytes = 0;
    double timeout_seconds = 0.0;
    bool too_large = false;
    WebResponse response;
    char error[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The easy handle goes first because it still refers to the URL handle and the header list. It
    // must already be out of the multi handle by now.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (url) curl_url_cleanup(url);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The limit is inclusive: with a limit of 10 and 6 bytes held, 4 more are kept, while 5 more
    // would make 11 and end the transfer with nothing appended.
    if (t.response.body.size() + bytes > t.max_response_bytes) {
        t.too_large = true;
        return 0;  // curl stops with a write error
    }
    t.response.body.append(data, bytes);
    return bytes;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    read_header_line(std::string_view(data, bytes), t.response.headers);
    return bytes;
}

WebError error_kind(CURLcode code, const Transfer& t) {
    switch (code) {
        case CURLE_OK:
            return WebError::None;
        case CURLE_OPERATION_TIMEDOUT:
            return WebError::Timeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return WebError::Connect;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return WebError::BadUrl;
        case CURLE_WRITE_ERROR:
            return t.too_large ? WebError::TooLarge : WebError::Transfer;
        default:
            return WebError::Transfer;
    }
}

// Checks the request and builds its curl handle; on failure returns why, as error and text.
struct Refusal {
    WebError error = WebError::None;
    std::string text;
};

// Runs on the calling thread, before the worker can see t. An error of None means t is ready to be
// added; after a refusal the caller drops t, whose destructor frees whatever was built so far.
Refusal prepare(Transfer& t, WebRequest& request, bool require_loopback) {
    // c_str() below would end at a zero byte, so curl would parse a shorter URL than the one
    // is_loopback_host reads.
    if (request.url.find('\0') != std::string::npos) return {WebError::BadUrl, "the URL holds a zero byte"};
    t.url = curl_url();
    t.easy = curl_easy_init();
    if (!t.url || !t.easy) return {WebError::Unavailable, "out of memory for a web request"};

    if (const CURLUcode rc = curl_url_set(t.url, CURLUPART_URL, request.url.c_str(), 0); rc != CURLUE_OK) {
        return {WebError::BadUrl, std::string("not an absolute http(s) URL: ") + curl_url_strerror(rc)};
    }
    char* scheme = nullptr;
    if (curl_url_get(t.url, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
        return {WebError::BadUrl, "the URL has no scheme"};
    }
    const bool web_scheme = std::string_view(scheme) == "http" || std::string_view(scheme) == "https";
    curl_free(scheme);
    if (!web_scheme) return {WebError::BadUrl, "only http and https URLs can be requested"};

    if (require_loopback) {
        // Both our reading of the text and curl's own must agree that the host is loopback.
        char* host = nullptr;
        const bool curl_host_ok =
            curl_url_get(t.url, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && is_loopback_hostname(host);
        curl_free(host);
        if (!curl_host_ok || !is_loopback_host(request.url)) {
            return {WebError::NotLoopback,
                    "the request must stay on this machine and its host is not loopback"};
        }
    }

    bool has_expect = false;
    for (const WebHeader& h : request.headers) {
        if (h.name.empty() || !std::all_of(h.name.begin(), h.name.end(), is_token_char)) {
            return {WebError::BadRequest, "a header name is empty or holds characters a name cannot"};
        }
        // The explicit length of 3 keeps the zero byte in the set. A line break in a value would
        // otherwise start another header line.
        if (h.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            return {WebError::BadRequest,
                    "the value of header " + h.name + " holds a line break or zero byte"};
        }
        has_expect = has_expect || same_name(h.name, "Expect");
        // "Name;" is curl's way of sending a header with an empty value ("Name:" would remove it).
        const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        // On failure curl returns null and leaves the old list intact, so t.headers still points
        // at it for the destructor to free.
        curl_slist* const grown = curl_slist_append(t.headers, line.c_str());
        if (!grown) return {WebError::Unavailable, "out of memory for a web request"};
        t.headers = grown;
    }
    // Without this curl holds bodies over 1 KB back for a second waiting for 100 Continue.
    if (!has_expect && request.method == WebMethod::Post) {
        curl_slist* const grown = curl_slist_append(t.headers, "Expect:");
        if (!grown) return {WebError::Unavailable, "out of memory for a web request"};
        t.headers = grown;
    }

    if (request.method == WebMethod::Get && !request.body.empty()) {
        return {WebError::BadRequest, "a GET request carries no body"};
    }

    double timeout = request.timeout_seconds;
    // Written as a negation so that NaN, for which timeout > 0.0 is false, also gets the default.
    if (!(timeout > 0.0)) {
        log::warn("web request timeout {} is not a positive number of seconds: using {} s", timeout,
                  WebRequest::DEFAULT_TIMEOUT_SECONDS);
        timeout = WebRequest::DEFAULT_TIMEOUT_SECONDS;
    }
    timeout = std::min(timeout, WebRequest::MAX_TIMEOUT_SECONDS);
    t.timeout_seconds = timeout;
    t.max_response_bytes = request.max_response_bytes;
    // Moved before CURLOPT_POSTFIELDS takes data() below, because a move can change where the
    // bytes are stored.
    t.body = std::move(request.body);

    CURL* const e = t.easy;
    curl_easy_setopt(e, CURLOPT_CURLU, t.url);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Stays off for a loopback request even if the caller asked for it, because a redirect target
    // has not gone through the host check above.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.follow_redirects && !require_loopback ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    // Rounded up because 0 would switch curl's time limit off: 0.0004 s is 0.4 ms and becomes 1.
    // The clamp keeps the value at or below 600000.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(timeout * 1000.0)));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "courtvale");
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    if (require_loopback) curl_easy_setopt(e, CURLOPT_PROXY, "");  // "" ignores proxy variables
#if LIBCURL_VERSION_NUM >= 0x075700
    // Leaves a pending name lookup behind instead of waiting for it when the transfer is dropped.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
    if (request.method == WebMethod::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets zero bytes inside the body be sent; curl would otherwise measure
        // it with strlen.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
    }
    return {};
}

}  // namespace

// multi_ stays null on either failure, which the other entry points test. The thread starts last
// because run uses multi_ without checking it.
Worker::Worker() {
    if (!curl_started()) {
        log::error("web requests unavailable: curl could not start; every request will fail");
        return;
    }
    multi_ = curl_multi_init();
    if (!multi_) {
        log::error("web requests unavailable: curl could not make its transfer set; every request will fail");
        return;
    }
    thread_ = std::thread([this] { run(); });
}

// The wakeup ends a poll in progress, so join need not wait out the poll interval. run detaches
// its active handles before it returns, which has to happen before the multi handle is cleaned up.
Worker::~Worker() {
    if (!multi_) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(as_multi(multi_));
    thread_.join();
    incoming_.clear();  // never added to the multi handle
    curl_multi_cleanup(as_multi(multi_));
}

void Worker::submit(std::uint64_t id, WebRequest request, bool require_loopback) {
    if (!multi_) {
        finish_now(id, WebError::Unavailable, "web requests unavailable: curl could not start");
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    Refusal refusal = prepare(*t, request, require_loopback || request.require_loopback);
    if (refusal.error != WebError::None) {
        finish_now(id, refusal.error, std::move(refusal.text));
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(t));
    }
    // A wakeup sent while the worker is not polling is remembered and ends its next poll at once,
    // so a transfer queued just after the swap in run is not left waiting.
    curl_multi_wakeup(as_multi(multi_));
}

// This just queues the id, since active_ belongs to the worker. The transfer stops on a later pass
// of run and may still finish before that.
void Worker::cancel(std::uint64_t id) {
    if (!multi_) return;
    {
        const std::lock_guard lock(mutex_);
        cancels_.push_back(id);
    }
    curl_multi_wakeup(as_multi(multi_));
}

// Entries left in out would end up in finished_ and be handed out again by the next call.
void Worker::take_finished(std::vector<Finished>& out) {
    const std::lock_guard lock(mutex_);
    out.swap(finished_);
}

// Called from submit and from the worker. It takes the lock itself, so callers must not hold
// mutex_, which is not recursive.
void Worker::finish_now(std::uint64_t id, WebError error, std::string text) {
    Finished f;
    f.id = id;
    f.response.error = error;
    f.response.error_text = std::move(text);
    const std::lock_guard lock(mutex_);
    finished_.push_back(std::move(f));
}

// The lock covers just the swaps, so submit and cancel do not wait for network work. Both local
// vectors must be empty again before the next swap, or old entries would return to the shared
// lists.
void Worker::run() {
    std::vector<std::unique_ptr<Transfer>> starting;
    std::vector<std::uint64_t> cancelling;
    while (true) {
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) break;
            starting.swap(incoming_);
            cancelling.swap(cancels_);
        }
        // Started before the cancels are read, so a request cancelled right after it was sent
        // is found and stopped.
        start_transfers(starting);
        for (const std::uint64_t id : cancelling) stop_transfer(id);
        cancelling.clear();

        int running = 0;
        curl_multi_perform(as_multi(multi_), &running);
        collect_done();
        curl_multi_poll(as_multi(multi_), nullptr, 0, IDLE_POLL_MS, nullptr);
    }
    for (const auto& t : active_) curl_multi_remove_handle(as_multi(multi_), t->easy);
    active_.clear();
}

void Worker::start_transfers(std::vector<std::unique_ptr<Transfer>>& starting) {
    for (auto& t : starting) {
        if (curl_multi_add_handle(as_multi(multi_), t->easy) != CURLM_OK) {
            finish_now(t->id, WebError::Transfer, "curl refused to start the transfer");
            continue;
        }
        // Moving the unique_ptr leaves the Transfer at its address, so the pointers given to curl
        // in prepare stay valid.
        active_.push_back(std::move(t));
    }
    starting.clear();
}

void Worker::stop_transfer(std::uint64_t id) {
    const auto it = std::find_if(active_.begin(), active_.end(), [id](const auto& t) { return t->id == id; });
    if (it == active_.end()) return;  // already finished; the main thread drops its completion
    // Removed before the erase, whose destructor call cleans up the easy handle; curl wants it out
    // of the multi handle first.
    curl_multi_remove_handle(as_multi(multi_), (*it)->easy);
    active_.erase(it);
}

void Worker::collect_done() {
    int left = 0;
    while (CURLMsg* const msg = curl_multi_info_read(as_multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Copied out now because msg is no longer valid once the handle leaves the multi handle.
        CURL* const easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        const auto it =
            std::find_if(active_.begin(), active_.end(), [easy](const auto& t) { return t->easy == easy; });
        if (it == active_.end()) continue;
        Transfer& t = **it;

        Finished f;
        f.id = t.id;
        f.response = std::move(t.response);
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            f.response.status = static_cast<int>(status);
        } else {
            f.response.error = error_kind(code, t);
            f.response.status = 0;
            f.response.body.clear();
            f.response.headers.clear();
            if (f.response.error == WebError::TooLarge) {
                f.response.error_text =
                    fmt::format("the response is larger than {} bytes", t.max_response_bytes);
            } else if (f.response.error == WebError::Timeout) {
                f.response.error_text = fmt::format("no complete response within {} s: {}", t.timeout_seconds,
                                                    t.error[0] ? t.error : curl_easy_strerror(code));
            } else {
                f.response.error_text = t.error[0] ? t.error : curl_easy_strerror(code);
            }
        }
        curl_multi_remove_handle(as_multi(multi_), easy);
        // Destroys the Transfer, so t dangles from here on and the error text has to be built
        // earlier.
        active_.erase(it);
        const std::lock_guard lock(mutex_);
        finished_.push_back(std::move(f));
    }
}

}  // namespace cv::net_detail
