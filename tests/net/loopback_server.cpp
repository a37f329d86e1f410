/*
 * Serves registered routes from a listener thread while a watchdog thread ends the server once its
 * maximum life is over. One mutex guards the request log and the stopping flag, and one condition
 * variable announces a change to either, so waiting tests, stalled handlers and the watchdog each
 * wake and recheck their own condition. Routes come first, then start(), and stop() joins both
 * threads.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net_test {

LoopbackServer::LoopbackServer(std::chrono::seconds max_life) : max_life_(max_life) {
    // One request per connection, so no kept-alive socket holds the server open when it stops.
    server_.set_keep_alive_max_count(1);
}

// A std::thread destroyed while joinable ends the process, so both are joined here. Calling stop()
// a second time is fine, since it joins only what is still joinable.
LoopbackServer::~LoopbackServer() {
    stop();
}

LoopbackServer::Handler LoopbackServer::recording(Handler handler) {
    return [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        Received r;
        r.method = req.method;
        r.target = req.target;
        r.path = req.path;
        r.params = std::multimap<std::string, std::string>(req.params.begin(), req.params.end());
        r.body = req.body;
        r.headers = req.headers;
        {
            // Held for the log entry only. A handler may call wait_unless_stopping, which takes
            // this same mutex, so calling it under the lock would deadlock.
            const std::lock_guard lock(mutex_);
            received_.push_back(std::move(r));
        }
        changed_.notify_all();
        handler(req, res);
    };
}

void LoopbackServer::get(const std::string& pattern, Handler handler) {
    server_.Get(pattern, recording(std::move(handler)));
}

void LoopbackServer::post(const std::string& pattern, Handler handler) {
    server_.Post(pattern, recording(std::move(handler)));
}

bool LoopbackServer::start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    listener_ = std::thread([this] { server_.listen_after_bind(); });
    // httplib's stop() does nothing until the listen loop has begun, so a test that stops at once
    // would join a listener that never ends: return only once it runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    watchdog_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        // False means that max_life_ passed and nobody had called stop().
        if (!changed_.wait_for(lock, max_life_, [this] { return stopping_; })) {
            stopping_ = true;
            // Released before stopping the server, because stalled handlers need the mutex to wake
            // up and return.
            lock.unlock();
            changed_.notify_all();
            server_.stop();
        }
    });
    return true;
}

void LoopbackServer::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Wakes the handlers and the watchdog before the joins, which would otherwise wait out their
    // full delays.
    changed_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    server_.stop();
    if (listener_.joinable()) listener_.join();
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<Received> LoopbackServer::received() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

std::size_t LoopbackServer::received_count() const {
    const std::lock_guard lock(mutex_);
    return received_.size();
}

bool LoopbackServer::wait_for_requests(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return received_.size() >= count; });
}

bool LoopbackServer::wait_unless_stopping(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // wait_for returns the condition's value, so it is true when stopping and has to be negated.
    return !changed_.wait_for(lock, duration, [this] { return stopping_; });
}

int closed_loopback_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then reads the choice back.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

}  // namespace net_test
