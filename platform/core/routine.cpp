/*
 * Runs coroutines from their start to their end, with one record for each live routine. start()
 * takes over the frame and resumes it up to its first wait; the awaiter's await_suspend() stores
 * the wait in the promise, and suspend() stamps the record with the current frame and physics
 * step. The two passes walk order_, ask ready() and go back through resume(), which leads to
 * finish() or kill() once the routine is done or stopped. Started frames belong to the scheduler,
 * and a frame that is running is only marked for stopping, not destroyed.
 */
#include "platform/core/routine.h"

#include <algorithm>

#include "platform/core/log.h"

namespace cv {

namespace {

// Frame sizes rounded up to 64 bytes, one free list each, up to 2 KiB; larger frames go to the heap.
// Routines live on the main thread only. Freed frames are kept for the next routine of their size;
// the lists never shrink, so they hold at most the most frames of each size alive at once.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kPooledFrameLimit = 2048;

struct FreeFrame {
    FreeFrame* next;
};

FreeFrame* g_free_frames[kPooledFrameLimit / kFrameGrain + 1] = {};

// Rounds up: 100 bytes give (100 + 63) / 64 = 2, a 128-byte frame. The limit of 2048 gives 32, the
// last entry of g_free_frames.
std::size_t frame_bucket(std::size_t size) {
    return (size + kFrameGrain - 1) / kFrameGrain;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (size > kPooledFrameLimit) return ::operator new(size);
    const std::size_t bucket = frame_bucket(size);
    if (FreeFrame* frame = g_free_frames[bucket]) {
        g_free_frames[bucket] = frame->next;
        return frame;
    }
    return ::operator new(bucket* kFrameGrain);
}

// The size is the one operator new was given, so the frame goes back to its own bucket. Its first
// bytes then hold the list link.
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size > kPooledFrameLimit) {
        ::operator delete(frame);
        return;
    }
    const std::size_t bucket = frame_bucket(size);
    auto* free_frame = static_cast<FreeFrame*>(frame);
    free_frame->next = g_free_frames[bucket];
    g_free_frames[bucket] = free_frame;
}

// After this the coroutine goes to its final suspend, so resume() sees it done and finishes it as
// a normal end; a parent waiting for it goes on.
void Routine::promise_type::unhandled_exception() noexcept {
    log::error("A routine threw an exception; it was stopped.");
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    // Frees only a routine that was never started or awaited: release() leaves the handle empty
    // once the scheduler owns the frame.
    if (handle_) handle_.destroy();
}

// Makes the child a record with the parent's owner and runs it at once. The parent's wait must be
// set to Child before that, because finish() looks for it: a child that ends straight away resets
// it to None, and the result false lets the parent continue without suspending.
bool Routine::await_suspend(Handle parent) {
    RoutineScheduler* scheduler = parent.promise().scheduler;
    const std::uint32_t parent_index = parent.promise().record;
    Handle child = release();
    const std::uint32_t index = scheduler->add(scheduler->records_[parent_index].owner, child, parent_index);
    parent.promise().wait = WaitKind::Child;
    scheduler->records_[parent_index].frame = *scheduler->clock_.frame;
    scheduler->resume(index);
    // The child may have ended without waiting; then the parent goes straight on.
    return parent.promise().wait == WaitKind::Child;
}

// The deadline is absolute: a wait of 0.5 begun at time 10.0 is due at 10.5. A wait of zero is due
// at once, but ready() still holds it until a later frame.
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineScheduler* s = h.promise().scheduler;
    s->suspend(h, WaitKind::Seconds, *s->clock_.time + seconds);
}

void WaitForSecondsUnscaled::await_suspend(Routine::Handle h) const {
    RoutineScheduler* s = h.promise().scheduler;
    s->suspend(h, WaitKind::UnscaledSeconds, *s->clock_.unscaled_time + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->suspend(h, WaitKind::NextFrame, 0);
}

void WaitForFixedStep::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->suspend(h, WaitKind::FixedStep, 0);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    h.promise().condition = std::move(condition);
    h.promise().scheduler->suspend(h, WaitKind::Until, 0);
}

void WaitWhile::await_suspend(Routine::Handle h) {
    h.promise().condition = std::move(condition);
    h.promise().scheduler->suspend(h, WaitKind::While, 0);
}

RoutineScheduler::~RoutineScheduler() {
    for (Record& r : records_) {
        if (r.handle) r.handle.destroy();
    }
}

void RoutineScheduler::suspend(Routine::Handle h, WaitKind kind, double until) {
    auto& p = h.promise();
    p.wait = kind;
    p.until = until;
    Record& r = records_[p.record];
    r.frame = *clock_.frame;
    r.fixed_step = *clock_.fixed_step;
}

std::uint32_t RoutineScheduler::add(Component* owner, Routine::Handle handle, std::uint32_t parent) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    // The generation outlives the reset of the record, so handles to the slot's earlier routine no
    // longer match. It skips 0, which marks an invalid handle.
    const std::uint32_t generation = r.generation + 1 == 0 ? 1 : r.generation + 1;
    r = Record{};
    r.handle = handle;
    r.owner = owner;
    r.generation = generation;
    r.parent = parent;
    handle.promise().scheduler = this;
    handle.promise().record = index;
    handle.promise().wait = WaitKind::None;
    order_.push_back(index);
    return index;
}

// A routine that ends before its first wait is already gone on return, and running() is false for
// its handle.
RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    const std::uint32_t index = add(owner, h, kNone);
    const RoutineHandle handle{index, records_[index].generation};
    resume(index);
    return handle;
}

void RoutineScheduler::resume(std::uint32_t index) {
    Routine::Handle h = records_[index].handle;
    // Cleared before the coroutine goes on, since it may set its next wait and condition during
    // h.resume().
    h.promise().wait = WaitKind::None;
    h.promise().condition = nullptr;
    records_[index].running = true;
    h.resume();
    // records_ may have grown while the routine ran: index again.
    Record& r = records_[index];
    r.running = false;
    if (r.stop_requested) {
        kill(index);
    } else if (h.done()) {
        finish(index);
    }
}

// A parent waiting in an earlier suspension is resumed right here, in the same pass as the child's
// end, not a frame later.
void RoutineScheduler::finish(std::uint32_t index) {
    const std::uint32_t parent = records_[index].parent;
    kill(index);
    if (parent != kNone && records_[parent].handle &&
        records_[parent].handle.promise().wait == WaitKind::Child) {
        if (records_[parent].running) {
            // The child ended inside the parent's own await: let await_suspend return false.
            records_[parent].handle.promise().wait = WaitKind::None;
        } else {
            resume(parent);
        }
    }
}

void RoutineScheduler::kill(std::uint32_t index) {
    Record& r = records_[index];
    if (!r.handle) return;
    // A coroutine cannot be destroyed while it executes, for instance when it stops itself. It
    // runs on to its next wait or its end, and resume() then kills it.
    if (r.running) {
        r.stop_requested = true;
        return;
    }
    // Children die with their parent.
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
        if (records_[i].handle && records_[i].parent == index) {
            // Unlinked first, because a running child is only marked and can outlive this record,
            // whose slot may then go to another routine.
            records_[i].parent = kNone;
            kill(i);
        }
    }
    Record& self = records_[index];
    self.handle.destroy();
    self.handle = {};
    self.owner = nullptr;
    ++dead_in_order_;
    // During a pass the dead entries stay in order_, so the positions it walks do not shift; the
    // pass compacts when it ends.
    if (walking_ == 0) compact();
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (!running(handle)) return;
    kill(handle.index);
}

void RoutineScheduler::stop_all(const Component* owner) {
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
        if (records_[i].handle && records_[i].owner == owner) kill(i);
    }
}

bool RoutineScheduler::running(RoutineHandle handle) const {
    return handle.valid() && handle.index < records_.size() &&
           records_[handle.index].generation == handle.generation && records_[handle.index].handle &&
           !records_[handle.index].stop_requested;
}

// The 1e-9 absorbs rounding in the summed clock. An empty condition never ends an Until wait but
// ends a While wait on the next frame. Child waits are not polled, as finish() resumes them.
bool RoutineScheduler::ready(const Record& r) const {
    if (!r.handle || r.running || r.stop_requested) return false;
    auto& p = r.handle.promise();
    switch (p.wait) {
        case WaitKind::FixedStep:
            return *clock_.fixed_step > r.fixed_step;
        case WaitKind::NextFrame:
            return *clock_.frame > r.frame;
        case WaitKind::Seconds:
            return *clock_.frame > r.frame && *clock_.time + 1e-9 >= p.until;
        case WaitKind::UnscaledSeconds:
            return *clock_.frame > r.frame && *clock_.unscaled_time + 1e-9 >= p.until;
        case WaitKind::Until:
            return *clock_.frame > r.frame && p.condition && p.condition();
        case WaitKind::While:
            return *clock_.frame > r.frame && !(p.condition && p.condition());
        case WaitKind::None:
        case WaitKind::Child:
            return false;
    }
    return false;
}

void RoutineScheduler::resume_frame() {
    ++walking_;
    // Routines started during the pass are appended past n and have already run to their first
    // wait, so they are left for the next pass.
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = order_[i];
        const Record& r = records_[index];
        if (!r.handle || r.handle.promise().wait == WaitKind::FixedStep) continue;
        if (ready(r)) resume(index);
    }
    --walking_;
    if (walking_ == 0) compact();
}

void RoutineScheduler::resume_fixed_step() {
    ++walking_;
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = order_[i];
        const Record& r = records_[index];
        if (!r.handle || r.handle.promise().wait != WaitKind::FixedStep) continue;
        if (ready(r)) resume(index);
    }
    --walking_;
    if (walking_ == 0) compact();
}

void RoutineScheduler::compact() {
    if (dead_in_order_ == 0) return;
    // Slots are reused only here, so an index never stands twice in order_.
    std::erase_if(order_, [this](std::uint32_t index) {
        if (records_[index].handle) return false;
        free_.push_back(index);
        return true;
    });
    dead_in_order_ = 0;
}

}  // namespace cv
