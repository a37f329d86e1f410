#pragma once
// Http: web requests sent off the main thread, completions delivered on it.
//
//     auto* http = cv::Engine::current().module<cv::Http>();
//     http->send(cv::WebRequest::get(url),
//                [this](const cv::WebResponse& r) { on_sheet(r); },
//                lifetime());                         // dropped if this component is destroyed
//
// One worker thread drives every transfer through one curl multi handle, so requests run side by
// side without a thread each. Completion callbacks run on the main thread in the module's
// after_update hook (step 5 of the frame, with the tweens), in the order the transfers finished,
// never inside send(). A request that fails before it leaves (bad URL, bad header) is delivered
// the same way, so callers have one path for every outcome.
//
// A completion is dropped, without its callback running, when the request was cancelled or its
// owner's lifetime has ended by the time it would be delivered; a transfer whose owner is gone is
// also stopped. Callbacks may send and cancel requests; what they send completes in a later frame.
//
// Shutting down (destroying the module, as the engine does last) stops every transfer at once and
// joins the worker: the worker never blocks inside a transfer, it waits in curl's poll, which
// send, cancel and shutdown wake. Callbacks of requests still in flight are dropped.
//
// send, cancel, pending and after_update are for the main thread only. An idle frame allocates
// nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/lifetime.h"
#include "platform/net/forward.h"
#include "platform/net/web_request.h"

namespace cv {

namespace net_detail {
class Worker;
struct Finished;
}  // namespace net_detail

struct RequestHandle {
    std::uint64_t id = 0;  // 0: no request; ids are never reused
    [[nodiscard]] bool valid() const { return id != 0; }
};

struct HttpConfig {
    // Every request as if it set require_loopback (tests, and builds that must not reach out).
    bool loopback_only = false;
};

class Http : public EngineModule {
public:
    using OnComplete = std::function<void(const WebResponse&)>;

    explicit Http(HttpConfig config = {});
    ~Http() override;
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Starts the request. on_complete may be empty (the outcome is then ignored). With an owner
    // the completion is dropped once the owner's lifetime has ended; without one it always runs.
    RequestHandle send(WebRequest request, OnComplete on_complete = {},
                       std::optional<Lifetime> owner = std::nullopt);
    // Stops the transfer and drops its completion. False when the request is no longer pending
    // (already delivered, dropped or cancelled, or never sent).
    bool cancel(RequestHandle handle);
    // Sent and not yet delivered, dropped or cancelled.
    [[nodiscard]] bool pending(RequestHandle handle) const;
    [[nodiscard]] std::size_t pending_count() const { return pending_.size(); }

    // Delivers the completions that arrived since the last call.
    void after_update(float dt, float unscaled_dt) override;
    void deliver_completions();

private:
    struct Pending {
        OnComplete on_complete;
        std::optional<Lifetime> owner;
    };

    bool owner_gone(const Pending& p) const { return p.owner && p.owner->expired(); }

    HttpConfig config_;
    std::thread::id main_thread_;
    std::uint64_t next_id_ = 1;
    std::unordered_map<std::uint64_t, Pending> pending_;
    std::unique_ptr<net_detail::Worker> worker_;
    // Swapped with the worker's list each frame so that delivery reuses both buffers.
    std::vector<net_detail::Finished> delivering_;
    bool delivering_now_ = false;
};

}  // namespace cv
