#pragma once
// A cpp-httplib server on 127.0.0.1 at a port the system picks, serving from its own thread for
// the life of one test. It records what each handled request carried (before answering, so a
// client that has its response can read the record), and stops by itself after `max_life` even
// if the test hangs. Handlers that stall wait through wait_unless_stopping so that stopping never
// waits for them.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

struct Received {
    std::string method;
    std::string target;  // path and query as sent, still escaped
    std::string path;    // decoded by the server
    std::multimap<std::string, std::string> params;
    std::string body;
    httplib::Headers headers;
};

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit LoopbackServer(std::chrono::seconds max_life = std::chrono::seconds(60));
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Register before start(). Each handled request is recorded first.
    void get(const std::string& pattern, Handler handler);
    void post(const std::string& pattern, Handler handler);
    // Binds and starts serving; false when no port could be bound.
    bool start();
    void stop();

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const;

    std::vector<Received> received() const;
    std::size_t received_count() const;
    // Waits until `count` requests were recorded, at most `limit`.
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds limit) const;
    // For handlers: waits `duration` or until the server stops; false when it stopped.
    bool wait_unless_stopping(std::chrono::milliseconds duration);

private:
    Handler recording(Handler handler);

    httplib::Server server_;
    int port_ = -1;
    std::chrono::seconds max_life_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<Received> received_;
    std::thread listener_;
    std::thread watchdog_;
};

// A loopback port that nothing listens on (bound once, then closed).
int closed_loopback_port();

}  // namespace net_test
