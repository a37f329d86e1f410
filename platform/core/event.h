#pragma once
// Multicast event: raising it calls the subscribers present at that moment, in subscription order.
//
// A subscriber added while the event is being raised is first called by the next raise; one
// removed while it is raised is not called any more (its owner may be gone). Raising allocates
// nothing.
//
// Two ways to subscribe, sharing one list and one order:
//   listen()     gives a ScopedSubscription that unsubscribes when it is reset, reassigned or
//                destroyed. Components use this one: keep it as a member, reset it in the hook
//                that mirrors the one that listened (on_disable for on_enable, on_destroy for
//                start), or let it end with the component.
//   subscribe()  gives a bare id that the caller must hand back to unsubscribe(); for the event's
//                own tests and for code whose subscriber outlives the event anyway.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace cv {

struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// One subscriber of an Event, owned: move-only, and unsubscribed on reset(), on assignment of
// another subscription and on destruction.
//
// Lifetime: the subscription may outlive its event. The game's events are mostly `inline static`
// and outlive every component, but an event that is a member of a component or a helper (a
// button's click, a player's exhaustion update, an input handler's detection) may be destroyed
// first; the subscription watches the event's life, and reset() or the destructor then does
// nothing. It does not watch the handler's captures: a handler that captures `this` belongs in a
// member of `this`, so that it ends no later than its owner. Main thread only, like the events.
//
// Assigning over a live subscription makes the new one before the old one ends; neither is
// called by a raise that is under way, so the order only shows in the ids.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ~ScopedSubscription() { reset(); }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ScopedSubscription(ScopedSubscription&& other) noexcept { take(other); }
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }

    // Unsubscribes now (a raise under way calls it no more). Harmless when empty, when the event
    // is gone, or when the event was cleared.
    void reset() {
        if (id_ != 0 && !event_life_.expired()) remove_(event_, id_);
        event_ = nullptr;
        remove_ = nullptr;
        event_life_.reset();
        id_ = 0;
    }

    // True from listen() until reset or moved from, even if the event has gone since.
    explicit operator bool() const { return id_ != 0; }

private:
    template <typename... Args>
    friend class Event;

    using Remove = void (*)(void* event, std::uint64_t id);

    ScopedSubscription(void* event, Remove remove, std::weak_ptr<const void> eventLife, std::uint64_t id)
        : event_(event), remove_(remove), event_life_(std::move(eventLife)), id_(id) {}

    void take(ScopedSubscription& other) {
        event_ = std::exchange(other.event_, nullptr);
        remove_ = std::exchange(other.remove_, nullptr);
        event_life_ = std::move(other.event_life_);
        other.event_life_.reset();
        id_ = std::exchange(other.id_, 0);
    }

    void* event_ = nullptr;  // an Event<Args...>, read only while event_life_ holds
    Remove remove_ = nullptr;
    std::weak_ptr<const void> event_life_;
    std::uint64_t id_ = 0;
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

    // Subscribes like subscribe(), owned by the result. The first call gives the event its life
    // token (one allocation, beside the handler's own).
    [[nodiscard]] ScopedSubscription listen(Handler handler) {
        if (!life_) life_ = std::make_shared<const int>(0);
        const Subscription s = subscribe(std::move(handler));
        return ScopedSubscription(this, &Event::remove_id, life_, s.id);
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

    // Removes every subscriber; scoped subscriptions of this event then end as no-ops.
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

    static void remove_id(void* event, std::uint64_t id) {
        Subscription s{id};
        static_cast<Event*>(event)->unsubscribe(s);
    }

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
    // Made by the first listen(); its scoped subscriptions watch it to know the event is gone.
    std::shared_ptr<const void> life_;
};

}  // namespace cv
