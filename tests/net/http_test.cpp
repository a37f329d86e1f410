// Http against real servers on loopback: what arrives, when and on which thread callbacks run,
// failures as values, cancelling, owners that go away, and shutting down mid-request.
#include "platform/net/http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "loopback_server.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/net/url.h"

namespace net_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The time step handed to every engine frame. It has no tie to real time: frames_until paces
// itself by the steady clock, so a test may run many of these steps in a short wall time.
constexpr double FRAME = 1.0 / 60.0;
// The quoted field holds a comma and the text ends in a newline, so a body that was parsed,
// trimmed or re-encoded on the way would no longer compare equal.
const std::string SHEET_CSV = "name,price\n\"Gold, Plus\",12\n";

// Which part of the frame is running, as far as the scene's hooks can tell.
enum class Phase { Outside, AfterUpdate, AfterLateUpdate };

// Marks how far the current frame has come by writing to the fixture's phase_ from its two hooks.
// A callback that reads AfterUpdate therefore ran after this component's update() and before its
// late_update().
class PhaseProbe : public cv::Component {
public:
    explicit PhaseProbe(Phase& phase) : phase_(phase) {}

protected:
    void update() override { phase_ = Phase::AfterUpdate; }
    void late_update() override { phase_ = Phase::AfterLateUpdate; }

private:
    Phase& phase_;
};

// Has no behaviour of its own. Tests need a component whose lifetime() can be tied to a request
// and whose object can then be destroyed.
class Owner : public cv::Component {};

// What a callback saw, captured while it ran. The response is copied because the callback only
// gets a reference, while the checks come after the frame is over.
struct Delivery {
    cv::WebResponse response;
    std::thread::id thread;
    std::uint64_t frame = 0;
    Phase phase = Phase::Outside;
};

// Joins one loopback server and one engine per test. Routes are set in the constructor, SetUp
// starts both sides, and a test then sends through http_ and steps frames by hand, since
// completions are delivered only from within a frame.
class HttpTest : public ::testing::Test {
protected:
    // Routes have to exist before SetUp calls start(), so they are registered here. Lambdas that
    // capture `this` use server_ when a request comes in, not now.
    HttpTest() {
        server_.get("/sheet", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Sheet", "prices");
            res.set_content(SHEET_CSV, "text/csv");
        });
        server_.get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such sheet", "text/plain");
        });
        // Stalls for the `ms` parameter, or 10000 ms without one, then answers "late". With
        // /slow?ms=300 the answer comes after 300 ms, or earlier when the server is stopping, so
        // teardown doesn't sit out the rest of the wait.
        server_.get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            const int ms = req.has_param("ms") ? std::stoi(req.get_param_value("ms")) : 10000;
            server_.wait_unless_stopping(std::chrono::milliseconds(ms));
            res.set_content("late", "text/plain");
        });
        // Returns the request body untouched, so a test can compare what went out with what came
        // back.
        server_.post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "application/octet-stream");
        });
        // The size matters: OversizedResponseIsRefused sets one limit below these 100000 bytes and
        // one exactly on them.
        server_.get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100000, 'x'), "application/octet-stream");
        });
        // The target is built per request because the port isn't known until start() has bound it.
        server_.get("/redirect", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(server_.url("/sheet"));
        });
        // httplib patterns are regular expressions matched against the decoded path. The wildcard
        // also takes slashes, so an id that holds an escaped slash still lands here after
        // decoding.
        server_.get("/spreadsheets/.*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        });
    }

    // A failed ASSERT here leaves engine_ and http_ null, but googletest then skips the test body,
    // so tests may use both without checking.
    void SetUp() override {
        ASSERT_TRUE(server_.start());
        engine_ = std::make_unique<cv::Engine>();
        // The engine owns the module and http_ only points to it, so the pointer is good for as
        // long as engine_ is. With loopback_only set, URLs for other hosts come back as
        // NotLoopback.
        http_ = &engine_->add_module<cv::Http>(cv::HttpConfig{.loopback_only = true});
        phase_object_ = &engine_->scene().create_object("phase");
        phase_object_->add_component<PhaseProbe>(phase_);
        engine_->frame(FRAME);
    }

    // Resets the phase on both sides of the frame. Without the first reset a callback that ran
    // before update() would read the last frame's value, and without the second, one that ran
    // between frames would look like part of a frame.
    void frame() {
        phase_ = Phase::Outside;
        engine_->frame(FRAME);
        phase_ = Phase::Outside;
    }

    // Runs frames until `done` holds, for at most `limit` of wall time.
    bool frames_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        const auto deadline = Clock::now() + limit;
        // The condition is checked before the deadline and before the next frame. One that already
        // holds costs no frame, and one that became true in the last frame still counts even if
        // the limit has passed meanwhile.
        while (!done()) {
            if (Clock::now() > deadline) return false;
            frame();
            // Gives the network and server threads time to run, and keeps a 5000 ms wait to
            // roughly 5000 frames at most.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // The condition never holds, so frames_until runs until its limit and returns false, which is
    // the expected end here. Used to give an unwanted callback time to show itself.
    void frames_for(std::chrono::milliseconds duration) {
        frames_until([] { return false; }, duration);
    }

    // A callback that records each delivery into `out`.
    cv::Http::OnComplete record_into(std::vector<Delivery>& out) {
        // Holds `out` by reference, so the vector has to live as long as the request can still be
        // delivered. Thread, frame and phase are read at the moment of the call, which is what
        // lets a test tell where delivery happened.
        return [this, &out](const cv::WebResponse& response) {
            out.push_back(Delivery{response, std::this_thread::get_id(), cv::Time::frame_count(), phase_});
        };
    }

    // Sends, waits for the one delivery, and returns it (an empty optional if none came).
    std::optional<cv::WebResponse> fetch(cv::WebRequest request) {
        // Drives the frames itself and returns a copy of the response, because `got` ends with
        // this function. Failures such as a timeout are also deliveries; only a callback that
        // never came gives nullopt.
        std::vector<Delivery> got;
        http_->send(std::move(request), record_into(got));
        if (!frames_until([&] { return !got.empty(); })) return std::nullopt;
        return got.front().response;
    }

    // Members are destroyed in reverse order, so the engine and its Http module go before the
    // server they talk to.
    LoopbackServer server_;
    std::unique_ptr<cv::Engine> engine_;
    cv::Http* http_ = nullptr;
    cv::SceneObject* phase_object_ = nullptr;
    Phase phase_ = Phase::Outside;
};

TEST_F(HttpTest, GetDeliversStatusBodyAndHeadersOnTheMainThreadInALaterFrame) {
    std::vector<Delivery> got;
    // Compared below with the cv::Time::frame_count() taken in the callback, so it has to be read
    // before send().
    const std::uint64_t sent_in_frame = engine_->clock().frame;
    const cv::RequestHandle handle =
        http_->send(cv::WebRequest::get(server_.url("/sheet")), record_into(got));
    EXPECT_TRUE(handle.valid());
    EXPECT_TRUE(got.empty()) << "send never runs the callback itself";
    EXPECT_TRUE(http_->pending(handle));

    ASSERT_TRUE(frames_until([&] { return !got.empty(); }));
    // Keeps stepping after the first delivery, so that a second call of the same callback would be
    // in `got` before the size is checked.
    frames_for(50ms);
    ASSERT_EQ(got.size(), 1u) << "delivered once";
    const Delivery& d = got.front();
    EXPECT_EQ(d.thread, std::this_thread::get_id());
    EXPECT_GT(d.frame, sent_in_frame);
    // The probe had run update() but not yet late_update() when the callback read the phase.
    EXPECT_EQ(d.phase, Phase::AfterUpdate) << "delivered after the update hooks, before the late ones";
    EXPECT_TRUE(d.response.has_response());
    EXPECT_TRUE(d.response.succeeded());
    EXPECT_EQ(d.response.status, 200);
    EXPECT_EQ(d.response.body, SHEET_CSV);
    // The server set this header as X-Sheet. Asking for it in lower case checks that the lookup
    // ignores case.
    EXPECT_EQ(d.response.header("x-sheet").value_or(""), "prices");
    EXPECT_EQ(d.response.header("Content-Type").value_or(""), "text/csv");
    EXPECT_FALSE(d.response.header("X-Absent").has_value());
    EXPECT_TRUE(d.response.error_text.empty());
    EXPECT_FALSE(http_->pending(handle));
    EXPECT_EQ(http_->pending_count(), 0u);
}

TEST_F(HttpTest, PostBodyAndHeadersArriveExactly) {
    std::string every_byte;
    // 65536 bytes in which each of the 256 byte values comes up 256 times, so a layer that treats
    // the body as text or stops at a zero byte changes the echo.
    for (int i = 0; i < 64 * 1024; ++i) every_byte += static_cast<char>(i % 256);
    const std::string bodies[] = {
        R"({"game": "BRASK","event": "LIGHT","data": {"value":1}})", "",
        every_byte,  // zero bytes inside, and well past the size where curl would wait for 100 Continue
    };
    for (const std::string& body : bodies) {
        // The server's log grows over the whole loop, so each round expects one entry more than it
        // found rather than a fixed count.
        const std::size_t before = server_.received_count();
        cv::WebRequest request = cv::WebRequest::post(server_.url("/echo"), body);
        request.headers.push_back({"Content-Type", "application/json"});
        // The value starts and ends with a space and has a colon inside. Only the first colon of a
        // header line separates the name, so the inner one has to survive.
        request.headers.push_back({"X-Trace", " spaced: value "});

        const std::optional<cv::WebResponse> response = fetch(std::move(request));
        ASSERT_TRUE(response.has_value());
        EXPECT_EQ(response->status, 200);
        EXPECT_EQ(response->body, body) << "the echo came back whole";

        const std::vector<Received> received = server_.received();
        ASSERT_EQ(received.size(), before + 1);
        const Received& r = received.back();
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/echo");
        EXPECT_EQ(r.body, body);
        // curl adds a form Content-Type to a POST by itself. A count of one, with the value given
        // above, shows that the caller's header replaced it instead of joining it.
        EXPECT_EQ(r.headers.count("Content-Type"), 1u);
        EXPECT_EQ(r.headers.find("Content-Type")->second, "application/json");
        // Also holds for the empty body, which has to announce a length of 0 rather than leave the
        // header out.
        EXPECT_EQ(r.headers.find("Content-Length")->second, std::to_string(body.size()));
        ASSERT_EQ(r.headers.count("X-Trace"), 1u);
        EXPECT_EQ(r.headers.find("X-Trace")->second, "spaced: value");  // HTTP trims the outer spaces
        EXPECT_EQ(r.headers.count("Expect"), 0u);
    }
}

TEST_F(HttpTest, EscapedPathAndQueryReachTheServerInTheirComponents) {
    // Each special character here would do harm if sent raw: the slash and dots would change the
    // path, ? would start the query and # would cut off the rest. The literal %20 shows single
    // decoding, since it travels as %2520 and has to come back as %20, not as a space.
    const std::string sheet_id = "1a/../b?c=d&e#f%20 é";
    // The & would start another parameter, the = would move the split between name and value, and
    // a raw + would be decoded as a space, so it has to travel as %2B.
    const std::string sheet_name = "Prices & Costs/2?x=1#top +%";
    const std::string url = "http://127.0.0.1:" + std::to_string(server_.port()) +
                            cv::url_path({"spreadsheets", "d", sheet_id, "gviz", "tq"}) + "?" +
                            cv::QueryString().add("tqx", "out:csv").add("sheet", sheet_name).str();
    const std::optional<cv::WebResponse> response = fetch(cv::WebRequest::get(url));
    ASSERT_TRUE(response.has_value());
    ASSERT_EQ(response->status, 200) << response->error_text;

    const std::vector<Received> received = server_.received();
    ASSERT_EQ(received.size(), 1u);
    const Received& r = received.front();
    // Cuts at the first question mark. Had the one inside the id been sent raw, the cut would fall
    // there and the comparison below would fail.
    const std::string raw_path = r.target.substr(0, r.target.find('?'));
    EXPECT_EQ(raw_path, "/spreadsheets/d/" + cv::url_escape(sheet_id) + "/gviz/tq")
        << "the id stayed one path segment";
    // The server's decoded path gives back the id exactly, slashes included, so it was escaped
    // once and only once.
    EXPECT_EQ(r.path, "/spreadsheets/d/" + sheet_id + "/gviz/tq");
    ASSERT_EQ(r.params.size(), 2u) << "nothing in the name made a parameter of its own";
    EXPECT_EQ(r.params.find("tqx")->second, "out:csv");
    EXPECT_EQ(r.params.find("sheet")->second, sheet_name);
}

TEST_F(HttpTest, HttpErrorStatusesAreResponses) {
    struct Case {
        std::string path;
        int status;
        std::string body;
    };
    // The first 404 comes from a handler with a body of its own, the second from httplib because
    // no route matches, with an empty body. Both have to reach the caller as ordinary responses.
    const Case cases[] = {{"/missing", 404, "no such sheet"}, {"/never-routed", 404, ""}};
    for (const Case& c : cases) {
        const std::optional<cv::WebResponse> response = fetch(cv::WebRequest::get(server_.url(c.path)));
        ASSERT_TRUE(response.has_value()) << c.path;
        EXPECT_TRUE(response->has_response()) << c.path;
        EXPECT_FALSE(response->succeeded()) << c.path;
        // `error` only tells whether an HTTP response arrived. Code that looks at it alone would
        // take a 404 for a success, which is why succeeded() is checked separately above.
        EXPECT_EQ(response->error, cv::WebError::None) << c.path;
        EXPECT_EQ(response->status, c.status) << c.path;
        EXPECT_EQ(response->body, c.body) << c.path;
    }
}

TEST_F(HttpTest, NothingListeningIsAConnectError) {
    const int port = closed_loopback_port();
    ASSERT_GT(port, 0);
    const std::optional<cv::WebResponse> response =
        fetch(cv::WebRequest::get("http://127.0.0.1:" + std::to_string(port) + "/"));
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->error, cv::WebError::Connect);
    EXPECT_FALSE(response->has_response());
    // Status 0 means that no HTTP response came, so it can't be mistaken for a status sent by a
    // server.
    EXPECT_EQ(response->status, 0);
    EXPECT_FALSE(response->error_text.empty());
}

TEST_F(HttpTest, SlowHandlerRunsIntoTheTimeout) {
    // The handler would answer after 5 s and the request gives up after 0.3 s, so the two outcomes
    // lie far enough apart for the time limits checked below.
    cv::WebRequest request = cv::WebRequest::get(server_.url("/slow?ms=5000"));
    request.timeout_seconds = 0.3;
    const auto start = Clock::now();
    const std::optional<cv::WebResponse> response = fetch(std::move(request));
    const auto took = Clock::now() - start;
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->error, cv::WebError::Timeout) << response->error_text;
    EXPECT_EQ(response->status, 0);
    EXPECT_TRUE(response->body.empty());
    // The message has to name the limit that was applied, so that a log line explains itself.
    EXPECT_NE(response->error_text.find("0.3 s"), std::string::npos) << response->error_text;
    // The lower bound leaves 50 ms of slack under the 300 ms timeout for timer differences. The
    // upper one stays below the handler's 5000 ms, so waiting for the answer can't pass.
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 3000ms);
}

TEST_F(HttpTest, UnusableTimeoutsFallBackToTheDefault) {
    // NaN needs a case of its own because every ordered comparison with it is false, so a plain
    // check for `timeout <= 0` would let it through.
    for (const double timeout : {0.0, -1.0, std::nan("")}) {
        // Made anew in each round and before the send, so a warning from an earlier timeout value
        // can't satisfy the check for this one.
        const cv::log::Capture capture;
        cv::WebRequest request = cv::WebRequest::get(server_.url("/sheet"));
        request.timeout_seconds = timeout;
        const std::optional<cv::WebResponse> response = fetch(std::move(request));
        ASSERT_TRUE(response.has_value());
        EXPECT_EQ(response->status, 200) << timeout;
        EXPECT_TRUE(capture.contains("using 5 s", cv::log::Level::Warning)) << timeout;
    }
}

TEST_F(HttpTest, OversizedResponseIsRefused) {
    cv::WebRequest request = cv::WebRequest::get(server_.url("/big"));
    request.max_response_bytes = 10000;
    const std::optional<cv::WebResponse> response = fetch(std::move(request));
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->error, cv::WebError::TooLarge);
    // Nothing of the refused response is handed on, so a caller can't take a cut-off body for a
    // whole one.
    EXPECT_TRUE(response->body.empty());

    // The request was moved from, so it is assigned afresh before use. The limit has to be set
    // after this, since the assignment replaces it too.
    request = cv::WebRequest::get(server_.url("/big"));
    request.max_response_bytes = 100000;  // exactly fits
    const std::optional<cv::WebResponse> fits = fetch(std::move(request));
    ASSERT_TRUE(fits.has_value());
    EXPECT_EQ(fits->status, 200);
    EXPECT_EQ(fits->body.size(), 100000u);
}

TEST_F(HttpTest, RequestsThatCannotBeSentFailAsValuesInALaterFrame) {
    struct Case {
        const char* what;
        cv::WebRequest request;
        cv::WebError error;
    };
    cv::WebRequest bad_header = cv::WebRequest::get(server_.url("/sheet"));
    // Sent as it stands, the line break would end this header and make X-Injected a header of its
    // own.
    bad_header.headers.push_back({"X-Evil", "a\r\nX-Injected: 1"});
    cv::WebRequest bad_name = cv::WebRequest::get(server_.url("/sheet"));
    bad_name.headers.push_back({"Bad Name", "x"});
    cv::WebRequest get_with_body = cv::WebRequest::get(server_.url("/sheet"));
    get_with_body.body = "x";
    // The zero-byte case passes its length, 8 for the six characters of /sheet, the zero and the
    // x, because a string built from the bare literal would stop at 6. In the userinfo case the
    // text before the @ is a user name, so the host is example.com.
    const Case cases[] = {
        {"no scheme", cv::WebRequest::get("127.0.0.1/sheet"), cv::WebError::BadUrl},
        {"not a URL", cv::WebRequest::get("not a url"), cv::WebError::BadUrl},
        {"empty", cv::WebRequest::get(""), cv::WebError::BadUrl},
        {"other scheme", cv::WebRequest::get("file:///etc/passwd"), cv::WebError::BadUrl},
        {"zero byte", cv::WebRequest::get(server_.url(std::string("/sheet\0x", 8))), cv::WebError::BadUrl},
        {"userinfo trick", cv::WebRequest::get("http://127.0.0.1@example.com/"), cv::WebError::NotLoopback},
        {"hex loopback", cv::WebRequest::get("http://0x7f.1:" + std::to_string(server_.port()) + "/sheet"),
         cv::WebError::NotLoopback},
        {"outside host", cv::WebRequest::get("http://example.com/"), cv::WebError::NotLoopback},
        {"header injection", bad_header, cv::WebError::BadRequest},
        {"bad header name", bad_name, cv::WebError::BadRequest},
        {"GET with a body", get_with_body, cv::WebError::BadRequest},
    };
    for (const Case& c : cases) {
        std::vector<Delivery> got;
        const std::uint64_t sent_in_frame = engine_->clock().frame;
        http_->send(c.request, record_into(got));
        EXPECT_TRUE(got.empty()) << c.what;
        ASSERT_TRUE(frames_until([&] { return !got.empty(); })) << c.what;
        // Even a failure that could be known at once waits for a later frame, so callers can rely
        // on send() returning before their callback runs, whatever the outcome.
        EXPECT_GT(got.front().frame, sent_in_frame) << c.what;
        EXPECT_EQ(got.front().response.error, c.error) << c.what << ": " << got.front().response.error_text;
        EXPECT_FALSE(got.front().response.error_text.empty()) << c.what;
    }
    // The header and GET-with-a-body cases aim at /sheet, a recorded route, so any of them that
    // had been sent would show up in this count.
    EXPECT_EQ(server_.received_count(), 0u) << "none of them left";
}

TEST_F(HttpTest, CompletionsArriveInTheOrderTheyFinished) {
    std::vector<std::string> order;
    // Sent first but held for 300 ms, while the second request is answered at once. The expected
    // order is thus the reverse of the sending order, which also needs the two transfers to
    // overlap.
    http_->send(cv::WebRequest::get(server_.url("/slow?ms=300")),
                [&](const cv::WebResponse& r) { order.push_back("slow " + r.body); });
    http_->send(cv::WebRequest::get(server_.url("/sheet")),
                [&](const cv::WebResponse& r) { order.push_back("fast " + std::to_string(r.status)); });
    ASSERT_TRUE(frames_until([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast 200", "slow late"}));
}

TEST_F(HttpTest, CallbacksMaySendTheNextRequest) {
    std::vector<Delivery> second;
    std::uint64_t first_frame = 0;
    // Sends from inside a delivery pass. The new request's completion has to wait for a later
    // frame, so `second` must come with a higher frame number than first_frame.
    http_->send(cv::WebRequest::get(server_.url("/sheet")), [&](const cv::WebResponse&) {
        first_frame = cv::Time::frame_count();
        http_->send(cv::WebRequest::get(server_.url("/missing")), record_into(second));
    });
    ASSERT_TRUE(frames_until([&] { return !second.empty(); }));
    EXPECT_GT(second.front().frame, first_frame);
    EXPECT_EQ(second.front().response.status, 404);
}

TEST_F(HttpTest, CancelledRequestsNeverCallBack) {
    // Cancelled while the server is still working on it.
    bool called = false;
    const cv::RequestHandle in_flight = http_->send(cv::WebRequest::get(server_.url("/slow?ms=300")),
                                                    [&](const cv::WebResponse&) { called = true; });
    // Waits until the handler has the request. Otherwise the cancel might hit one that had not
    // left yet, which is a different case.
    ASSERT_TRUE(server_.wait_for_requests(1, 2000ms));
    EXPECT_TRUE(http_->cancel(in_flight));
    EXPECT_FALSE(http_->pending(in_flight));
    EXPECT_FALSE(http_->cancel(in_flight)) << "cancelling twice finds nothing";

    // Cancelled after the response came in but before the frame that would deliver it.
    const cv::RequestHandle finished = http_->send(cv::WebRequest::get(server_.url("/sheet")),
                                                   [&](const cv::WebResponse&) { called = true; });
    ASSERT_TRUE(server_.wait_for_requests(2, 2000ms));
    // wait_for_requests returns when the request is recorded, which is before the answer is
    // written. The sleep lets the response come back, and since no frame runs meanwhile, it stays
    // undelivered for the cancel to catch.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(http_->cancel(finished));

    // A request sent afterwards still gets through, and the slow one's late answer is dropped.
    std::vector<Delivery> later;
    // Sent at least 200 ms after the first request and held for 500 ms, so the first one's 300 ms
    // are over well before this is delivered. A callback that slipped past its cancel would have
    // set `called` by then.
    http_->send(cv::WebRequest::get(server_.url("/slow?ms=500")), record_into(later));
    ASSERT_TRUE(frames_until([&] { return !later.empty(); }));
    EXPECT_EQ(later.front().response.body, "late");
    EXPECT_FALSE(called);
    EXPECT_EQ(http_->pending_count(), 0u);
    EXPECT_FALSE(http_->cancel(cv::RequestHandle{}));
}

TEST_F(HttpTest, CompletionOfADestroyedOwnerIsDropped) {
    cv::Scene& scene = engine_->scene();

    // Destroyed while the request is in flight: the transfer stops too.
    Owner& gone = scene.create_object("gone").add_component<Owner>();
    bool gone_called = false;
    const cv::RequestHandle gone_request = http_->send(
        cv::WebRequest::get(server_.url("/slow?ms=300")), [&](const cv::WebResponse&) { gone_called = true; },
        gone.lifetime());
    // Destroying the owner doesn't go through the Http module. The module finds out in the next
    // frame, hence the frame() before pending() is checked.
    scene.destroy(gone.object());
    frame();
    EXPECT_FALSE(http_->pending(gone_request)) << "a gone owner's transfer is stopped at the next frame";

    // Destroyed after its response arrived, before delivery.
    Owner& late = scene.create_object("late").add_component<Owner>();
    bool late_called = false;
    const std::size_t before = server_.received_count();
    http_->send(
        cv::WebRequest::get(server_.url("/sheet")), [&](const cv::WebResponse&) { late_called = true; },
        late.lifetime());
    ASSERT_TRUE(server_.wait_for_requests(before + 1, 2000ms));
    // No frame runs between the answer and the destroy below, so the completion is already waiting
    // when its owner goes away.
    std::this_thread::sleep_for(200ms);
    scene.destroy(late.object());

    // A living owner gets its completion.
    Owner& alive = scene.create_object("alive").add_component<Owner>();
    std::vector<Delivery> got;
    // The 500 ms of frames until this delivery also give the two dropped requests time to call
    // back wrongly, which the flags below would show.
    http_->send(cv::WebRequest::get(server_.url("/slow?ms=500")), record_into(got), alive.lifetime());
    ASSERT_TRUE(frames_until([&] { return !got.empty(); }));
    EXPECT_FALSE(gone_called);
    EXPECT_FALSE(late_called);
    EXPECT_EQ(got.front().response.body, "late");
}

TEST_F(HttpTest, ACallbackThatDestroysAnotherOwnerDropsItsCompletionInTheSamePass) {
    cv::Scene& scene = engine_->scene();
    Owner* owners[2] = {&scene.create_object("a").add_component<Owner>(),
                        &scene.create_object("b").add_component<Owner>()};
    int calls = 0;
    // Each request belongs to one owner and its callback destroys the other one. Whichever is
    // delivered first, exactly one call is left, so the result doesn't depend on the order of the
    // answers.
    for (int i = 0; i < 2; ++i) {
        http_->send(
            cv::WebRequest::get(server_.url("/sheet")),
            [&, other = owners[1 - i]](const cv::WebResponse&) {
                ++calls;
                // Guards against destroying an owner twice should both callbacks run, so that case
                // shows up as a count of 2.
                if (!other->destroyed()) scene.destroy(other->object());
            },
            owners[i]->lifetime());
    }
    // Both answered before the frame that delivers them.
    ASSERT_TRUE(server_.wait_for_requests(2, 2000ms));
    // Runs no frame, so both completions pile up and the single frame() below handles them in one
    // pass. Owners checked just once, before that pass, would give two calls.
    std::this_thread::sleep_for(300ms);
    frame();
    frames_for(100ms);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, RedirectsFollowedOnlyWhenTheRequestMayLeaveLoopback) {
    // Loopback-only: the redirect is the answer.
    const std::optional<cv::WebResponse> kept = fetch(cv::WebRequest::get(server_.url("/redirect")));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->status, 302);
    EXPECT_EQ(kept->header("Location").value_or(""), server_.url("/sheet"));

    // An unrestricted module follows it (to loopback here, the only place tests go).
    cv::Http open_http;
    std::optional<cv::WebResponse> followed;
    open_http.send(cv::WebRequest::get(server_.url("/redirect")),
                   [&](const cv::WebResponse& r) { followed = r; });
    const auto deadline = Clock::now() + 5s;
    while (!followed && Clock::now() < deadline) {
        // This module was not added to an engine, so no frame delivers for it and the loop has to
        // do so by hand.
        open_http.deliver_completions();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(followed.has_value());
    EXPECT_EQ(followed->status, 200);
    EXPECT_EQ(followed->body, SHEET_CSV);
    EXPECT_FALSE(followed->header("Location").has_value()) << "headers are the final response's";
}

TEST_F(HttpTest, ShuttingDownWithRequestsInFlightReturnsPromptly) {
    bool called = false;
    for (int i = 0; i < 3; ++i) {
        cv::WebRequest request = cv::WebRequest::get(server_.url("/slow?ms=20000"));
        // Far above the limit checked below, as are the handlers' 20 s, so neither a timeout nor
        // an answer can be what lets the shutdown return.
        request.timeout_seconds = 60.0;
        http_->send(std::move(request), [&](const cv::WebResponse&) { called = true; });
    }
    // All three requests have to be in their handlers. Stopping before they went out would prove
    // nothing about transfers in flight.
    ASSERT_TRUE(server_.wait_for_requests(3, 2000ms));
    frame();

    const auto start = Clock::now();
    // Destroys the Http module along with the engine while its requests are open. They are dropped
    // without a callback, and http_ is cleared next because it pointed into the engine.
    engine_.reset();
    http_ = nullptr;
    EXPECT_LT(Clock::now() - start, 500ms);
    EXPECT_FALSE(called);
}

TEST(HttpStandalone, ModuleWithNothingSentStopsAtOnce) {
    // Taken before construction, so the limit covers starting and stopping an idle module
    // together.
    const auto start = Clock::now();
    { cv::Http http; }
    EXPECT_LT(Clock::now() - start, 500ms);
}

}  // namespace
}  // namespace net_test
