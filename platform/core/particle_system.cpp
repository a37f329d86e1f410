/*
 * Simulates particles in one step per late_update. simulate first ages and moves what is alive,
 * then, while playing, works out how many particles the rate and the bursts owe for the step, and
 * emit creates as many as fit. play, stop and clear pass a small action to for_each_system, which
 * applies it to this system and, if asked, to those below it in the scene tree. time_ is the
 * position within the cycle and rate_carry_ the fraction of a particle still owed.
 */
#include "platform/core/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace cv {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kMinimumDuration = 0.05f;
constexpr std::size_t kMostReserved = 1024;
constexpr float kPi = 3.14159265358979f;

// How many of the times `at`, at + cycle, at + 2 cycle, ... lie in [from, to).
long long crossings(float from, float to, float at, float cycle, bool looping) {
    if (!looping) return (from <= at && at < to) ? 1 : 0;
    const auto before = [&](float x) -> long long {
        return x > at ? static_cast<long long>(std::ceil((x - at) / cycle)) : 0;
    };
    // Counts the firings before each end and subtracts. For at = 0.5, cycle = 2 and the step [1.5,
    // 3) this is 2 - 1 = 1, the firing at 2.5.
    return before(to) - before(from);
}

// Visits the systems of an object and of its children, depth first, without gathering them.
template <typename F>
void visit(SceneObject& object, F& f) {
    object.for_each_component<ParticleSystem>(f);
    for (std::size_t i = 0; i < object.child_count(); ++i) visit(object.child(i), f);
}

}  // namespace

template <typename F>
void ParticleSystem::for_each_system(bool with_children, F f) {
    f(*this);
    if (!with_children) return;
    for (std::size_t i = 0; i < object().child_count(); ++i) visit(object().child(i), f);
}

// The lower bound also keeps the divisor in crossings and fmod above zero when duration is 0.
float ParticleSystem::cycle() const {
    return std::max(main_.duration, kMinimumDuration);
}

bool ParticleSystem::is_emitting() const {
    return playing_ && (main_.looping || time_ < cycle());
}

void ParticleSystem::play(bool with_children) {
    for_each_system(with_children, [](ParticleSystem& ps) {
        // Like any component action, playing needs an active, enabled system.
        if (ps.playing_ || !ps.is_active_and_enabled()) return;
        ps.playing_ = true;
        ps.time_ = 0.0f;
        ps.rate_carry_ = 0.0;
    });
}

void ParticleSystem::stop(bool with_children, StopBehavior behavior) {
    for_each_system(with_children, [behavior](ParticleSystem& ps) {
        // Without the clear, live particles go on ageing, because simulate moves them before it
        // looks at playing_.
        ps.playing_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps.particles_.clear();
    });
}

void ParticleSystem::clear(bool with_children) {
    for_each_system(with_children, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::set_time(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    // With a 2 s cycle, 5 s becomes 1 when looping and 2 otherwise. No particles are emitted or
    // aged for the skipped time.
    time_ = main_.looping ? std::fmod(seconds, cycle()) : std::min(seconds, cycle());
}

void ParticleSystem::awake() {
    particles_.reserve(std::min(main_.max_particles, kMostReserved));
}

void ParticleSystem::on_enable() {
    if (main_.play_on_awake) play(false);
}

void ParticleSystem::on_disable() {
    stop(false, StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::late_update() {
    const Clock& clock = scene().engine().clock();
    simulate((main_.use_unscaled_time ? clock.unscaled_delta_time : clock.delta_time) *
             main_.simulation_speed);
}

void ParticleSystem::simulate(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;

    // Age and move the live particles; order does not matter, so the dead are swapped out.
    const glm::vec3 gravity(0.0f, -kGravity * main_.gravity_modifier, 0.0f);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i stays put so that the particle moved into this slot is also aged in this step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    if (!playing_) return;
    const float length = cycle();
    const float from = time_;
    const float to = main_.looping ? from + dt : std::min(from + dt, length);

    if (emission_.enabled) {
        long long count = 0;
        // A looping system emits for the whole step; a finishing one only up to its end.
        const double span = main_.looping ? static_cast<double>(dt) : static_cast<double>(to) - from;
        // At 10 per second and 0.04 s steps the carry grows 0.4, 0.8, 1.2; the third step emits
        // one and keeps 0.2.
        rate_carry_ += static_cast<double>(std::max(0.0f, emission_.rate_over_time)) * span;
        // The small allowance keeps 60 per second at 1/60 s from rounding down to none.
        const double whole = std::floor(rate_carry_ + 1e-4);
        rate_carry_ = std::max(0.0, rate_carry_ - whole);
        count += static_cast<long long>(std::min(whole, static_cast<double>(main_.max_particles)));
        for (const Burst& b : emission_.bursts) {
            if (b.count <= 0 || b.time < 0.0f || b.time >= length) continue;
            count += b.count * crossings(from, to, b.time, length, main_.looping);
        }
        // New particles are first aged and moved in the next step, as the loop above has already
        // run.
        emit(static_cast<int>(std::min<long long>(count, static_cast<long long>(main_.max_particles))));
    }

    time_ = main_.looping ? std::fmod(to, length) : to;
    // A finished system counts as playing until its last particle dies, though is_emitting is
    // false by then.
    if (!main_.looping && time_ >= length && particles_.empty()) playing_ = false;
}

void ParticleSystem::emit(int count) {
    if (count <= 0 || !(main_.start_lifetime > 0.0f)) return;
    // If max_particles has been lowered below the live count, a plain unsigned subtraction would
    // wrap.
    const std::size_t room =
        main_.max_particles > particles_.size() ? main_.max_particles - particles_.size() : 0;
    const std::size_t n = std::min(static_cast<std::size_t>(count), room);
    if (n == 0) return;

    const glm::vec3 origin = transform().position();
    const glm::quat rotation = transform().rotation();
    const float cone = glm::radians(std::clamp(shape_.angle, 0.0f, 90.0f));
    for (std::size_t i = 0; i < n; ++i) {
        const float around = 2.0f * kPi * random01();
        const float tilt = cone * random01();
        // The square root spreads starts evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        const float reach = shape_.radius * std::sqrt(random01());
        const glm::vec3 ring(std::cos(around), std::sin(around), 0.0f);
        const glm::vec3 direction(std::sin(tilt) * ring.x, std::sin(tilt) * ring.y, std::cos(tilt));
        Particle p;
        p.position = origin + rotation * (ring * reach);
        p.velocity = rotation * direction * main_.start_speed;
        p.color = main_.start_color;
        p.size = main_.start_size;
        p.lifetime = main_.start_lifetime;
        particles_.push_back(p);
    }
}

float ParticleSystem::random01() {
    // xorshift32: small, fast and ours alone.
    std::uint32_t x = random_state_;
    // A state of zero would stay zero through these shifts, so random_state_ has to start
    // non-zero.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random_state_ = x;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

}  // namespace cv
