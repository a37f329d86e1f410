#pragma once
// Multicast event: raising it calls the subscribers present at that moment, in subscription order.
//
// A subscriber added while the event is being raised is first called by the next raise; one
// removed while it is raised is not called any more (its owner may be gone). Raising allocates
// nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace cv {

struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription subscribe(Handler handler) {
        const Subscription s{next_id_++};
        entries_.push_back(Entry{s.id, std::move(handler)});
        ++live_;
        return s;
    }

    // Harmless for an empty or already removed subscription; clears it.
    void unsubscribe(Subscription& s) {
        if (!s) return;
        for (Entry& e : entries_) {
            if (e.id == s.id) {
                e.id = 0;
                --live_;
                dirty_ = true;
                break;
            }
        }
        s.id = 0;
        compact();
    }

    void raise(Args... args) {
        const std::size_t n = entries_.size();
        ++raising_;
        for (std::size_t i = 0; i < n; ++i) {
            // deque: references stay valid while handlers subscribe more.
            Entry& e = entries_[i];
            if (e.id != 0) e.handler(args...);
        }
        --raising_;
        compact();
    }

    std::size_t subscriber_count() const { return live_; }
    bool empty() const { return live_ == 0; }

    void clear() {
        for (Entry& e : entries_) e.id = 0;
        live_ = 0;
        dirty_ = true;
        compact();
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };

    void compact() {
        if (raising_ > 0 || !dirty_) return;
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
        dirty_ = false;
    }

    std::deque<Entry> entries_;
    std::uint64_t next_id_ = 1;
    std::size_t live_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace cv
