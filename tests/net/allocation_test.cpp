// Once warmed up, a frame of the web module allocates nothing on the main thread, whether no
// request is pending or one is still in flight. Counted by the shared counting operator new
// (tests/support/alloc_counter.h) for this thread alone: the worker and the server threads
// allocate freely and are not counted.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "loopback_server.h"
#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "tests/support/alloc_counter.h"

namespace net_test {
namespace {

using namespace std::chrono_literals;
using test_support::AllocationCounter;

TEST(HttpAllocation, FramesAllocateNothingOnTheMainThreadOnceWarm) {
    LoopbackServer server;
    server.get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        server.wait_unless_stopping(600ms);
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.start());
    cv::Engine engine;
    cv::Http& http = engine.add_module<cv::Http>(cv::HttpConfig{.loopback_only = true});

    // Warm up: one request sent and delivered, so every buffer has grown once.
    bool done = false;
    http.send(cv::WebRequest::get(server.url("/slow")), [&](const cv::WebResponse&) { done = true; });
    for (int i = 0; i < 5000 && !done; ++i) {
        engine.frame(1.0 / 60.0);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(done);

    const AllocationCounter idle(AllocationCounter::Threads::Mine);
    for (int i = 0; i < 200; ++i) engine.frame(1.0 / 60.0);
    EXPECT_EQ(idle.count(), 0u) << "idle frames";

    done = false;
    http.send(cv::WebRequest::get(server.url("/slow")), [&](const cv::WebResponse&) { done = true; });
    ASSERT_TRUE(server.wait_for_requests(2, 2000ms));
    const AllocationCounter waiting(AllocationCounter::Threads::Mine);
    for (int i = 0; i < 50; ++i) {
        engine.frame(1.0 / 60.0);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(waiting.count(), 0u) << "frames with a request in flight";
    EXPECT_FALSE(done) << "the slow answer must still be on its way for this to measure anything";
}

}  // namespace
}  // namespace net_test
