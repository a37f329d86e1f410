/*
 * Runs the game one frame at a time and answers time queries from a single clock. frame() first
 * publishes the times prepared by the frame before, then runs the phases against them, and last
 * prepares the times of the next frame. The static Time functions read the clock of the current
 * engine, so they need an engine to exist.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/log.h"

namespace cv {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineConfig config) : random_(config.seed) {
    clock_.fixed_delta_time = config.fixed_delta_time;
    clock_.maximum_delta_time = config.maximum_delta_time;
    // The scheduler gets pointers into clock_, so it sees each change without being told. They
    // stay valid because the engine cannot be copied and drops the scheduler in its destructor.
    routines_ = std::make_unique<RoutineScheduler>(
        RoutineScheduler::Clock{&clock_.time, &clock_.unscaled_time, &clock_.frame, &clock_.fixed_step});
    scene_ = std::make_unique<Scene>(*this);
    g_current = this;
}

Engine::~Engine() {
    // Components may still reach modules and routines while they are destroyed.
    scene_->destroy_all();
    scene_->collect();
    scene_.reset();
    routines_.reset();
    while (!modules_.empty()) modules_.pop_back();
    // Cleared last, so components and modules can still call current() during teardown, and only
    // if a newer engine has not taken the place.
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    return *g_current;
}
bool Engine::exists() {
    return g_current != nullptr;
}

void Engine::frame(double dt) {
    dt = std::max(0.0, dt);
    clock_.frame = next_frame_;
    clock_.time = next_time_;
    clock_.unscaled_time = next_unscaled_time_;
    clock_.unscaled_delta_time = static_cast<float>(dt);
    // Kept in double for the clock itself, so that 3,600 frames of 1/60 s end at exactly 60 s.
    const double scaled = std::min<double>(dt, clock_.maximum_delta_time) * clock_.time_scale;
    // A 1 s frame at scale 0.5 under a cap of 0.3333 advances scaled time by about 0.167 s, while
    // unscaled time advances by the full second.
    clock_.delta_time = static_cast<float>(scaled);

    using WallClock = std::chrono::steady_clock;
    const auto started = WallClock::now();
    const auto seconds_since = [](WallClock::time_point from, WallClock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };

    // 1. Input.
    for (auto& m : modules_) m->poll_input();
    const auto polled = WallClock::now();

    // 2. Physics steps. Catch-up is capped per frame: time beyond the cap is dropped, not carried,
    // or a leftover from earlier frames would let a long frame run one step more than the cap.
    fixed_accumulator_ = std::min<double>(fixed_accumulator_ + scaled, clock_.maximum_delta_time);
    const double step = clock_.fixed_delta_time;
    // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02 and
    // a cap of 0.3333, at most 16 steps run in a frame. A step of zero would never drain the
    // accumulator, hence the first test.
    while (step > 0.0 && fixed_accumulator_ + 1e-9 >= step) {
        fixed_accumulator_ -= step;
        ++clock_.fixed_step;
        clock_.fixed_time += step;
        // While set, Time::time() and Time::delta_time() answer with fixed time, for hooks,
        // modules and step routines alike.
        clock_.in_fixed_step = true;
        scene_->run_fixed_update();
        for (auto& m : modules_) m->before_physics(clock_.fixed_delta_time);
        for (auto& m : modules_) m->physics(clock_.fixed_delta_time);
        routines_->resume_fixed_step();
        clock_.in_fixed_step = false;
    }

    const auto stepped = WallClock::now();

    // 3. Start, then frame hooks.
    scene_->run_start();
    scene_->run_update();

    // 4. Routines.
    routines_->resume_frame();

    // 5. Tweens and delayed calls.
    for (auto& m : modules_) m->after_update(clock_.delta_time, clock_.unscaled_delta_time);

    // 6. Late-frame hooks.
    scene_->run_late_update();

    const auto updated = WallClock::now();

    // 7. Draw.
    for (auto& m : modules_) m->draw();
    const auto drawn = WallClock::now();
    last_times_ = {seconds_since(started, polled), seconds_since(polled, stepped),
                   seconds_since(stepped, updated), seconds_since(updated, drawn)};
    total_times_.input += last_times_.input;
    total_times_.physics += last_times_.physics;
    total_times_.update += last_times_.update;
    total_times_.draw += last_times_.draw;

    scene_->collect();
    // Kept apart from clock_, which goes on showing this frame until the next one begins. A time
    // scale changed during the frame counts from the next, since scaled was computed at the top.
    next_time_ = clock_.time + scaled;
    next_unscaled_time_ = clock_.unscaled_time + dt;
    ++next_frame_;
}

float Time::delta_time() {
    const Clock& c = Engine::current().clock();
    return c.in_fixed_step ? c.fixed_delta_time : c.delta_time;
}
float Time::unscaled_delta_time() {
    return Engine::current().clock().unscaled_delta_time;
}
float Time::fixed_delta_time() {
    return Engine::current().clock().fixed_delta_time;
}
double Time::time() {
    const Clock& c = Engine::current().clock();
    return c.in_fixed_step ? c.fixed_time : c.time;
}
double Time::unscaled_time() {
    return Engine::current().clock().unscaled_time;
}
// Advances once per frame with the frame lengths, so two calls within a frame give the same value.
double Time::realtime_since_startup() {
    return Engine::current().clock().unscaled_time;
}
double Time::time_since_level_load() {
    const Clock& c = Engine::current().clock();
    // Uses frame time even inside a fixed step, to match the level load time, which is also taken
    // from it.
    return c.time - c.level_load_time;
}
float Time::time_scale() {
    return Engine::current().clock().time_scale;
}
void Time::set_time_scale(float scale) {
    // Negative scales become 0, which pauses scaled time and adds nothing towards fixed steps.
    Engine::current().clock().time_scale = std::max(0.0f, scale);
}
std::uint64_t Time::frame_count() {
    return Engine::current().clock().frame;
}

}  // namespace cv
