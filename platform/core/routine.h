#pragma once
// Timed routines as C++20 coroutines.
//
//   cv::Routine Blink(Light& light) {
//       co_await cv::WaitForSeconds{0.5f};      // scaled game time
//       co_await cv::NextFrame{};
//       co_await cv::WaitUntil{[&] { return light.ready(); }};
//       co_await OtherRoutine();                 // runs it and waits for its end
//   }
//   component.start_routine(Blink(light));
//
// A started routine runs at once up to its first wait. Waits resume in the frame's routine pass
// (after the frame hooks); WaitForFixedStep resumes after the next physics step's callbacks. A wait
// begun in a frame never resumes in that frame's pass: NextFrame means the next frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace cv {

class Component;
class RoutineScheduler;

struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no routine
    bool valid() const { return generation != 0; }
};

enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    Seconds,
    UnscaledSeconds,
    FixedStep,
    Until,
    While,
    Child
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t record = 0;
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        std::function<bool()> condition;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        // Frames come from per-size free lists of the main thread, so a routine started again and
        // again (a ball's flight every shot) allocates only while the lists grow.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine from another routine runs it as a child and resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle parent);
    void await_resume() noexcept {}

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsUnscaled {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Checked once per frame in the routine pass, from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Runs every routine of the scene. One per engine.
class RoutineScheduler {
public:
    struct Clock {
        const double* time = nullptr;               // scaled seconds
        const double* unscaled_time = nullptr;      // unscaled seconds
        const std::uint64_t* frame = nullptr;       // index of the frame being run
        const std::uint64_t* fixed_step = nullptr;  // index of the last physics step begun
    };

    explicit RoutineScheduler(Clock clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component* owner, Routine routine);
    void stop(RoutineHandle handle);
    void stop_all(const Component* owner);
    bool running(RoutineHandle handle) const;
    std::size_t count() const { return order_.size() - dead_in_order_; }

    // The frame's routine pass and the pass after each physics step.
    void resume_frame();
    void resume_fixed_step();

private:
    friend struct WaitForSeconds;
    friend struct WaitForSecondsUnscaled;
    friend struct NextFrame;
    friend struct WaitForFixedStep;
    friend struct WaitUntil;
    friend struct WaitWhile;
    friend class Routine;

    struct Record {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        std::uint32_t parent = kNone;  // the record waiting for this one to end
        std::uint64_t frame = 0;       // frame and physics step in which it last suspended
        std::uint64_t fixed_step = 0;
        bool running = false;
        bool stop_requested = false;
    };
    static constexpr std::uint32_t kNone = 0xffffffffu;

    std::uint32_t add(Component* owner, Routine::Handle handle, std::uint32_t parent);
    void resume(std::uint32_t index);
    void finish(std::uint32_t index);
    void kill(std::uint32_t index);
    void suspend(Routine::Handle h, WaitKind kind, double until);
    bool ready(const Record& r) const;
    void compact();

    Clock clock_;
    std::vector<Record> records_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> order_;  // live records in start order
    std::size_t dead_in_order_ = 0;
    int walking_ = 0;
};

}  // namespace cv
