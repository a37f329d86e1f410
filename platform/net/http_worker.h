#pragma once
// Private to platform/net: the worker thread behind Http, and the only code that sees curl.
//
// Requests are checked and turned into curl handles on the calling thread (so a bad one fails
// before anything leaves), then handed to one thread that runs every transfer through a curl
// multi handle. Finished transfers wait in a list until the main thread takes them.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/web_request.h"

namespace cv::net_detail {

struct Finished {
    std::uint64_t id = 0;
    WebResponse response;
};

struct Transfer;

// One header line of a response as curl hands it over (CRLF included): a status line starts the
// list again, a folded line continues the last value, "Name: value" adds a header with both parts
// trimmed, anything else is skipped.
void read_header_line(std::string_view line, std::vector<WebHeader>& headers);

class Worker {
public:
    // Starts curl (once per process) and the thread. When curl cannot start, ok() is false and
    // every submitted request finishes at once as Unavailable.
    Worker();
    // Stops every transfer where it is and joins the thread; nothing more is delivered.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    [[nodiscard]] bool ok() const { return multi_ != nullptr; }

    void submit(std::uint64_t id, WebRequest request, bool require_loopback);
    // Stops the transfer if it is still running; its completion is not produced.
    void cancel(std::uint64_t id);
    // Swaps everything finished so far into `out`, which must be empty (its buffer is reused).
    void take_finished(std::vector<Finished>& out);

private:
    void run();
    void finish_now(std::uint64_t id, WebError error, std::string text);
    void start_transfers(std::vector<std::unique_ptr<Transfer>>& starting);
    void stop_transfer(std::uint64_t id);
    void collect_done();

    void* multi_ = nullptr;  // CURLM*, kept out of this header

    std::mutex mutex_;  // guards the four members below
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::vector<std::uint64_t> cancels_;
    std::vector<Finished> finished_;
    bool stopping_ = false;

    std::vector<std::unique_ptr<Transfer>> active_;  // worker thread only
    std::thread thread_;
};

}  // namespace cv::net_detail
