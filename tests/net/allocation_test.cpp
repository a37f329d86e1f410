// Once warmed up, a frame of the web module allocates nothing on the main thread, whether no
// request is pending or one is still in flight. Counted per thread by the global operator new
// below, which every test of this binary goes through (the worker and the server threads
// allocate freely and are not counted).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "loopback_server.h"
#include "platform/core/engine.h"
#include "platform/net/http.h"

namespace {
thread_local std::uint64_t t_allocations = 0;

void* counted(std::size_t size) {
    ++t_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace net_test {
namespace {

using namespace std::chrono_literals;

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

    const std::uint64_t idle_before = t_allocations;
    for (int i = 0; i < 200; ++i) engine.frame(1.0 / 60.0);
    EXPECT_EQ(t_allocations - idle_before, 0u) << "idle frames";

    done = false;
    http.send(cv::WebRequest::get(server.url("/slow")), [&](const cv::WebResponse&) { done = true; });
    ASSERT_TRUE(server.wait_for_requests(2, 2000ms));
    const std::uint64_t waiting_before = t_allocations;
    for (int i = 0; i < 50; ++i) {
        engine.frame(1.0 / 60.0);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(t_allocations - waiting_before, 0u) << "frames with a request in flight";
    EXPECT_FALSE(done) << "the slow answer must still be on its way for this to measure anything";
}

}  // namespace
}  // namespace net_test
