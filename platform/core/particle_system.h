#pragma once
// ParticleSystem: an emitter of short-lived particles (sweat, fire, hoop dust, confetti). The
// simulation is cheap and runs headless too, after the late hooks each frame: particles are born
// at the object's world position with the main module's start values, move along a cone around
// the object's forward (+z) axis, fall with the gravity modifier and die after their lifetime.
// The drawing pass reads particles(); the game reads counts and states.
//
// States: play() starts (or resumes emitting of) a stopped system at time 0; a playing system
// ignores play(). stop() ends emission at once (is_playing() turns false) and lets live particles
// run out, or clears them too. A system that does not loop stops emitting after `duration` and
// stops playing once its last particle has died. play_on_awake systems play each time they are
// enabled; disabling a system stops and clears it.
//
// Emission: rate_over_time particles per second (fractions carry over between frames) plus bursts
// at set times of each cycle; at most max_particles live at once. Emission draws on the system's
// own random source, so effects never shift the game's random sequence.
//
// play, stop and clear act on the systems of child objects as well unless told otherwise.
// Once warmed up (the particle store reserved on awake) a frame allocates nothing.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"

namespace cv {

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;  // seconds of one cycle
        bool looping = true;
        float start_lifetime = 5.0f;  // seconds
        float start_speed = 5.0f;     // metres per second
        float start_size = 1.0f;      // metres
        glm::vec4 start_color{1.0f};
        float gravity_modifier = 0.0f;  // times 9.81 m/s² downwards
        float simulation_speed = 1.0f;
        bool use_unscaled_time = false;
        bool play_on_awake = true;
        std::size_t max_particles = 1000;
    };
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 30;
    };
    struct EmissionModule {
        bool enabled = true;
        float rate_over_time = 10.0f;  // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        float angle = 25.0f;  // degrees of the cone's half-angle around +z
        float radius = 1.0f;  // metres of the disc particles start on
    };
    struct Particle {
        glm::vec3 position{0.0f};  // world
        glm::vec3 velocity{0.0f};
        glm::vec4 color{1.0f};
        float size = 1.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }
    ShapeModule& shape() { return shape_; }
    const ShapeModule& shape() const { return shape_; }

    void play(bool with_children = true);
    void stop(bool with_children = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Kills every live particle; playing systems keep playing.
    void clear(bool with_children = true);

    bool is_playing() const { return playing_; }
    bool is_emitting() const;
    // Emitting or with live particles.
    bool is_alive() const { return is_emitting() || !particles_.empty(); }
    std::size_t particle_count() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Seconds into the current cycle; setting it moves the cycle (bursts before it are skipped).
    float time() const { return time_; }
    void set_time(float seconds);

    void set_random_seed(std::uint32_t seed) { random_state_ = seed != 0 ? seed : 1u; }

    // Advances the simulation by dt seconds (already scaled). The frame calls this.
    void simulate(float dt);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void late_update() override;

private:
    template <typename F>
    void for_each_system(bool with_children, F f);
    float cycle() const;
    void emit(int count);
    float random01();

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    std::vector<Particle> particles_;
    float time_ = 0.0f;
    double rate_carry_ = 0.0;
    std::uint32_t random_state_ = 0x9E3779B9u;
    bool playing_ = false;
};

}  // namespace cv
