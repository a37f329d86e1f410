#pragma once
// Engine: the scene, the clock, the routines, the random source and the modules, run frame by
// frame on the main thread.
//
// One frame, in this order (the game's timings are written against it):
//   1. poll input (modules)
//   2. physics steps: while the accumulated time holds a fixed step (at most maximum_delta_time
//      of catch-up per frame): fixed_update hooks, modules' before_physics (fixed-update tweens),
//      modules' physics (the step, then trigger and collision callbacks), routines waiting for
//      the physics step
//   3. start hooks of components enabled since the last frame, then update hooks
//   4. routines waiting for the next frame or for a time that has come
//   5. modules' after_update (tweens and delayed calls, scaled and unscaled)
//   6. late_update hooks
//   7. modules' draw (windowed only: the window's passes are a module its loop adds)
// Then memory of objects destroyed during the frame is freed.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace cv {

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void poll_input() {}
    virtual void before_physics(float /*fixed_dt*/) {}
    virtual void physics(float /*fixed_dt*/) {}
    virtual void after_update(float /*dt*/, float /*unscaled_dt*/) {}
    virtual void draw() {}
};

struct EngineConfig {
    std::uint64_t seed = 1;
    float fixed_delta_time = 0.02f;
    float maximum_delta_time = 0.3333f;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The one engine of the process; game code reaches everything through it.
    static Engine& current();
    static bool exists();

    Scene& scene() { return *scene_; }
    const Clock& clock() const { return clock_; }
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return *routines_; }

    // Modules run in the order they were added; the engine owns them and drops them last.
    template <typename M, typename... Args>
    M& add_module(Args&&... args) {
        auto owned = std::make_unique<M>(std::forward<Args>(args)...);
        M& ref = *owned;
        modules_.push_back(std::move(owned));
        return ref;
    }
    template <typename M>
    M* module() const {
        for (const auto& m : modules_) {
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        }
        return nullptr;
    }

    // Runs one frame that lasted dt unscaled seconds.
    void frame(double dt);

    // Wall-clock seconds the last frame spent in each phase, and the sums over every frame run:
    // for frame figures and for the physics share of a run.
    struct PhaseTimes {
        double input = 0.0;
        double physics = 0.0;  // the fixed steps: fixed updates, the physics world, step routines
        double update = 0.0;   // start, update, routines, tweens and late update
        double draw = 0.0;
        [[nodiscard]] double total() const { return input + physics + update + draw; }
    };
    const PhaseTimes& last_frame_times() const { return last_times_; }
    const PhaseTimes& total_times() const { return total_times_; }
    // Scaled game time at the end of the last frame run (the next frame's time).
    double time_after_last_frame() const { return next_time_; }
    // Resets the time since level load.
    void mark_level_loaded() { clock_.level_load_time = clock_.time; }

private:
    Clock clock_;
    Random random_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::unique_ptr<Scene> scene_;
    double next_time_ = 0.0;
    double next_unscaled_time_ = 0.0;
    double fixed_accumulator_ = 0.0;
    std::uint64_t next_frame_ = 0;
    PhaseTimes last_times_;
    PhaseTimes total_times_;
};

}  // namespace cv
