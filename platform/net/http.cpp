#include "platform/net/http.h"

#include <cassert>
#include <utility>

#include "platform/net/http_worker.h"

namespace cv {

Http::Http(HttpConfig config)
    : config_(config),
      main_thread_(std::this_thread::get_id()),
      worker_(std::make_unique<net_detail::Worker>()) {}

// The worker's destructor stops every transfer and joins; pending callbacks are dropped with
// pending_.
Http::~Http() = default;

RequestHandle Http::send(WebRequest request, OnComplete on_complete, std::optional<Lifetime> owner) {
    assert(std::this_thread::get_id() == main_thread_ && "web requests are sent from the main thread");
    const std::uint64_t id = next_id_++;
    pending_.emplace(id, Pending{std::move(on_complete), std::move(owner)});
    worker_->submit(id, std::move(request), config_.loopback_only);
    return RequestHandle{id};
}

bool Http::cancel(RequestHandle handle) {
    assert(std::this_thread::get_id() == main_thread_ && "web requests are cancelled from the main thread");
    if (pending_.erase(handle.id) == 0) return false;
    worker_->cancel(handle.id);
    return true;
}

bool Http::pending(RequestHandle handle) const {
    return pending_.contains(handle.id);
}

void Http::after_update(float /*dt*/, float /*unscaled_dt*/) {
    deliver_completions();
}

void Http::deliver_completions() {
    assert(std::this_thread::get_id() == main_thread_ && "completions are delivered on the main thread");
    if (delivering_now_) return;  // a callback ran the frame hook again; the outer pass finishes
    delivering_now_ = true;

    // Owners gone since the last frame: stop their transfers now rather than at completion.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (owner_gone(it->second)) {
            worker_->cancel(it->first);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }

    worker_->take_finished(delivering_);
    for (const net_detail::Finished& f : delivering_) {
        const auto it = pending_.find(f.id);
        if (it == pending_.end()) continue;  // cancelled, or its owner went
        Pending p = std::move(it->second);
        pending_.erase(it);
        // An earlier callback in this pass may have destroyed the owner.
        if (owner_gone(p) || !p.on_complete) continue;
        p.on_complete(f.response);
    }
    delivering_.clear();
    delivering_now_ = false;
}

}  // namespace cv
