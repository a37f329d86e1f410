// ParticleSystem: play, stop and clear, emission by rate and bursts, lifetimes, caps, children,
// activation, motion and the system's own random source. Driven by real frames.
#include "platform/core/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "anim_fixture.h"

namespace anim_test {
namespace {

using cv::ParticleSystem;

// Runs particle systems through engine frames and checks counts, play state and motion after known
// amounts of time. The system helper builds a system on an inactive object, applies the test's
// settings and then activates it, so it wakes fully configured; stream is the shorthand for a
// steady rate. Tests then call play, run frames and compare against rate times time plus bursts.
// Long lifetimes keep deaths out of the counts where only emission matters.
class ParticleTest : public EngineTest {
protected:
    // A system configured before it wakes; it plays on awake only if the configuration says so.
    ParticleSystem& system(const std::function<void(ParticleSystem&)>& configure,
                           cv::SceneObject* parent = nullptr, const char* name = "Particles") {
        cv::SceneObject& o = object(name, parent);
        // Adding the component to an active object would wake it at once with its default settings
        // and start it playing, as PlaysOnAwakeByDefault shows.
        o.set_active(false);
        ParticleSystem& ps = o.add_component<ParticleSystem>();
        // Set before configure runs, so a test can still turn it back on.
        ps.main().play_on_awake = false;
        configure(ps);
        o.set_active(true);
        return ps;
    }
    // Sweat-like: a steady stream, long-lived unless told otherwise.
    ParticleSystem& stream(float rate, float lifetime = 5.0f) {
        // Capturing by reference is fine because system calls the lambda before it returns and
        // does not keep it.
        return system([&](ParticleSystem& ps) {
            ps.emission().rate_over_time = rate;
            ps.main().start_lifetime = lifetime;
        });
    }
};

TEST_F(ParticleTest, PlaysOnAwakeByDefault) {
    ParticleSystem& ps = object("Fire").add_component<ParticleSystem>();
    EXPECT_TRUE(ps.is_playing());
    run_seconds(1.0);
    EXPECT_EQ(ps.particle_count(), 10u) << "10 per second by default";
}

TEST_F(ParticleTest, StoppedSystemWaitsForPlay) {
    ParticleSystem& ps = stream(60.0f);
    run_frames(10);
    EXPECT_FALSE(ps.is_playing());
    EXPECT_EQ(ps.particle_count(), 0u);

    ps.play();
    EXPECT_TRUE(ps.is_playing());
    EXPECT_TRUE(ps.is_emitting());
    run_frames(10);
    EXPECT_EQ(ps.particle_count(), 10u) << "one a frame at 60 per second";
}

TEST_F(ParticleTest, EmissionRateCountsCarryFractions) {
    struct Case {
        float rate;
        double seconds;
        std::size_t expected;
    };
    // A rate of 1.5 adds only 0.025 particles a frame, so the fraction must carry over for 2
    // seconds to give 3. A negative rate emits nothing.
    for (const Case c : {Case{10.0f, 1.0, 10}, Case{10.0f, 0.5, 5}, Case{25.0f, 2.0, 50}, Case{0.0f, 1.0, 0},
                         Case{1.5f, 2.0, 3}, Case{-5.0f, 1.0, 0}}) {
        ParticleSystem& ps = stream(c.rate, 100.0f);
        ps.play();
        run_seconds(c.seconds);
        EXPECT_EQ(ps.particle_count(), c.expected) << c.rate << " per second for " << c.seconds << " s";
        // Removes this case's system before the next case creates its own.
        scene().destroy(ps.object());
    }
}

TEST_F(ParticleTest, RateSetEveryFrameFollowsTheSweatRamp) {
    // Like the sweat: the rate climbs from 0 to 60 per second over one second.
    ParticleSystem& ps = stream(0.0f, 100.0f);
    ps.play();
    for (int frame = 0; frame < 60; ++frame) {
        // The rate is set before each frame runs, so frame n adds n / 60 of a particle. The sum of
        // 0 to 59 is 1770, and 1770 / 60 = 29.5. Every step is below one, so dropping fractions
        // would emit nothing at all.
        ps.emission().rate_over_time = 60.0f * static_cast<float>(frame) / 60.0f;
        run_frames(1);
    }
    // The integral of a 0..59 per second ramp over 1 s: about 29.5.
    EXPECT_GE(ps.particle_count(), 28u);
    EXPECT_LE(ps.particle_count(), 30u);
}

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetime) {
    // 60 per second living 0.5 s settles at 30. The checks allow one either way, for a birth and a
    // death falling in neighbouring frames.
    ParticleSystem& ps = stream(60.0f, 0.5f);
    ps.play();
    run_seconds(2.0);
    EXPECT_GE(ps.particle_count(), 29u);
    EXPECT_LE(ps.particle_count(), 31u) << "steady state: rate × lifetime";
    // A particle is removed as soon as its age reaches its lifetime, so the comparison is strict.
    for (const auto& p : ps.particles()) EXPECT_LT(p.age, 0.5f);
}

TEST_F(ParticleTest, StopLetsParticlesRunOutOrClearsThem) {
    ParticleSystem& ps = stream(60.0f, 0.5f);
    ps.play();
    run_seconds(1.0);
    const std::size_t live = ps.particle_count();
    // The default stop only ends emission. Live particles stay until they expire, which is why
    // is_alive still holds while is_playing does not.
    ps.stop();
    EXPECT_FALSE(ps.is_playing());
    EXPECT_FALSE(ps.is_emitting());
    EXPECT_TRUE(ps.is_alive());
    run_frames(1);
    EXPECT_LE(ps.particle_count(), live) << "no new particles";
    // Longer than the 0.5 s lifetime, so even the particle born last has expired.
    run_seconds(0.6);
    EXPECT_EQ(ps.particle_count(), 0u);
    EXPECT_FALSE(ps.is_alive());

    ps.play();
    run_seconds(0.5);
    EXPECT_GT(ps.particle_count(), 0u);
    ps.stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particle_count(), 0u);
}

TEST_F(ParticleTest, ClearKeepsPlaying) {
    ParticleSystem& ps = stream(60.0f);
    ps.play();
    run_frames(20);
    ps.clear();
    EXPECT_EQ(ps.particle_count(), 0u);
    EXPECT_TRUE(ps.is_playing());
    // Emission goes on at one a frame after clear, so exactly five means that nothing from before
    // it came back.
    run_frames(5);
    EXPECT_EQ(ps.particle_count(), 5u);
}

TEST_F(ParticleTest, PlayingSystemIgnoresPlay) {
    ParticleSystem& ps = system([](ParticleSystem& s) {
        s.emission().rate_over_time = 0.0f;
        s.emission().bursts = {{0.0f, 12}};
    });
    ps.play();
    run_frames(3);
    // A restart would fire the burst at time 0 again and give 24.
    ps.play();
    run_frames(3);
    EXPECT_EQ(ps.particle_count(), 12u) << "not restarted, so the burst at 0 fired once";
}

TEST_F(ParticleTest, BurstsFireOncePerCycle) {
    ParticleSystem& ps = system([](ParticleSystem& s) {
        s.main().duration = 1.0f;
        s.main().start_lifetime = 100.0f;
        s.emission().rate_over_time = 0.0f;
        // Each burst is a time within the cycle and a count. With a duration of 1 the cycle wraps
        // before reaching 2.0, so the burst of 1000 never fires.
        s.emission().bursts = {{0.0f, 30}, {0.5f, 5}, {2.0f, 1000}};  // the last lies outside the cycle
    });
    ps.play();
    run_frames(1);
    EXPECT_EQ(ps.particle_count(), 30u);
    // The extra frame already run puts the clock just past 0.5, so the second burst has fired: 30
    // + 5.
    run_seconds(0.5);
    EXPECT_EQ(ps.particle_count(), 35u);
    run_seconds(0.5);
    EXPECT_EQ(ps.particle_count(), 65u) << "the next cycle's burst at 0";
    // Runs from just past 1 s to just past 3 s. The bursts at 1.5, 2.0, 2.5 and 3.0 add 5 + 30 + 5
    // + 30 to the 65.
    run_seconds(2.0);
    EXPECT_EQ(ps.particle_count(), 135u);
}

TEST_F(ParticleTest, SetTimeToZeroRestartsTheCycle) {
    ParticleSystem& ps = system([](ParticleSystem& s) {
        s.main().duration = 3.0f;
        s.main().start_lifetime = 100.0f;
        s.emission().rate_over_time = 0.0f;
        s.emission().bursts = {{0.0f, 20}};
    });
    ps.play();
    run_seconds(1.0);
    ASSERT_EQ(ps.particle_count(), 20u);
    EXPECT_NEAR(ps.time(), 1.0f, 0.02f);
    // Rewinds the cycle without removing particles, so the 20 live ones remain and the burst adds
    // 20 more. With a duration of 3 the cycle has not wrapped by itself yet.
    ps.set_time(0.0f);
    run_frames(1);
    EXPECT_EQ(ps.particle_count(), 40u) << "the confetti replays its burst";
}

TEST_F(ParticleTest, NonLoopingSystemStopsByItself) {
    ParticleSystem& ps = system([](ParticleSystem& s) {
        s.main().duration = 1.0f;
        s.main().looping = false;
        s.main().start_lifetime = 0.5f;
        s.emission().rate_over_time = 60.0f;
    });
    ps.play();
    // Emission ended at 1.0 s, but particles born after about 0.6 s are still alive. In this
    // stretch is_emitting is false while is_playing stays true.
    run_seconds(1.1);
    EXPECT_FALSE(ps.is_emitting()) << "its duration is over";
    EXPECT_TRUE(ps.is_playing()) << "until the last particle dies";
    const std::size_t live = ps.particle_count();
    EXPECT_GT(live, 0u);
    run_frames(1);
    EXPECT_LT(ps.particle_count(), live);
    // Brings the time past 1.5 s, when the last particle, born near 1.0 s, has lived its 0.5 s.
    run_seconds(0.5);
    EXPECT_EQ(ps.particle_count(), 0u);
    EXPECT_FALSE(ps.is_playing());

    ps.play();
    EXPECT_TRUE(ps.is_emitting()) << "a finished system plays again";
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    ParticleSystem& ps = system([](ParticleSystem& s) {
        s.main().max_particles = 25;
        s.main().start_lifetime = 100.0f;
        s.emission().rate_over_time = 600.0f;
        // The burst alone exceeds the cap and is cut to 25. With a 100 s lifetime no place frees
        // up, so the rate adds nothing.
        s.emission().bursts = {{0.0f, 1000}};
    });
    ps.play();
    run_seconds(1.0);
    EXPECT_EQ(ps.particle_count(), 25u);
}

TEST_F(ParticleTest, PlayStopAndClearReachChildSystems) {
    const auto quiet = [](ParticleSystem& s) { s.emission().rate_over_time = 60.0f; };
    ParticleSystem& root = system(quiet, nullptr, "Fire");
    // Each system is parented to the one before, so reaching the grandchild proves that the calls
    // go down the whole hierarchy and not just one level.
    ParticleSystem& child = system(quiet, &root.object(), "Sparks");
    ParticleSystem& grandchild = system(quiet, &child.object(), "Smoke");

    root.play();
    EXPECT_TRUE(child.is_playing());
    EXPECT_TRUE(grandchild.is_playing());
    run_frames(3);
    EXPECT_EQ(grandchild.particle_count(), 3u);

    root.clear();
    EXPECT_EQ(child.particle_count(), 0u);
    root.stop(false);
    EXPECT_FALSE(root.is_playing());
    EXPECT_TRUE(child.is_playing()) << "children left alone when asked";
    // The root has already stopped by itself here, yet the call must still go down to its
    // descendants.
    root.stop();
    EXPECT_FALSE(grandchild.is_playing());

    child.play(false);
    EXPECT_TRUE(child.is_playing());
    EXPECT_FALSE(grandchild.is_playing());
}

TEST_F(ParticleTest, DeactivationStopsAndClearsAndReactivationReplaysOnAwake) {
    ParticleSystem& ps = object("Dust").add_component<ParticleSystem>();
    // The system is already playing at this point. The new rate counts from the next frame, giving
    // 10 particles in 10 frames.
    ps.emission().rate_over_time = 60.0f;
    run_frames(10);
    ASSERT_EQ(ps.particle_count(), 10u);

    ps.object().set_active(false);
    EXPECT_FALSE(ps.is_playing());
    EXPECT_EQ(ps.particle_count(), 0u);
    ps.play();
    EXPECT_FALSE(ps.is_playing()) << "an inactive system does not play";

    ps.object().set_active(true);
    EXPECT_TRUE(ps.is_playing()) << "play on awake, again";
}

TEST_F(ParticleTest, ParticlesLeaveAlongTheObjectsForwardAndFall) {
    ParticleSystem& ps = system([](ParticleSystem& s) {
        s.main().start_speed = 2.0f;
        s.main().start_lifetime = 10.0f;
        s.main().start_size = 0.3f;
        s.main().start_color = {1.0f, 0.5f, 0.0f, 1.0f};
        // A zero angle and radius remove the random spread, so position and velocity can be
        // predicted exactly.
        s.shape().angle = 0.0f;
        s.shape().radius = 0.0f;
        s.emission().rate_over_time = 0.0f;
        s.emission().bursts = {{0.0f, 1}};
    });
    ps.transform().set_position({1.0f, 2.0f, 3.0f});
    // Rotation and position are set before play, because a particle takes its start point and
    // direction from the object when it is emitted.
    ps.transform().set_euler_angles({0.0f, 90.0f, 0.0f});  // forward is now +x
    ps.play();
    run_frames(1);
    ASSERT_EQ(ps.particle_count(), 1u);
    const auto& p = ps.particles()[0];
    // Still at the start point after one frame: a new particle does not move in the frame that
    // emits it. One step at 2 m/s would be 0.033 m, far beyond the tolerance.
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.velocity.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.velocity.z, 0.0f, 1e-5f);
    EXPECT_EQ(p.size, 0.3f);
    EXPECT_EQ(p.color, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));

    run_frames(30);
    EXPECT_NEAR(ps.particles()[0].position.x, 2.0f, 1e-3f) << "2 m/s for half a second";
    EXPECT_NEAR(ps.particles()[0].position.y, 2.0f, 1e-5f) << "no gravity by default";

    // Changed while the particle is in flight, so gravity must act on live particles and not only
    // on new ones.
    ps.main().gravity_modifier = 1.0f;
    run_frames(30);
    // Free fall for 0.5 s is 0.5 * 9.81 * 0.25 = 1.23 m. The factor 0.9 asks for at least 1.10 m,
    // leaving room for the error of stepping frame by frame.
    EXPECT_LT(ps.particles()[0].position.y, 2.0f - 0.5f * 9.81f * 0.25f * 0.9f);
}

TEST_F(ParticleTest, ConeSpreadStaysInsideItsAngle) {
    ParticleSystem& ps = system([](ParticleSystem& s) {
        s.shape().angle = 30.0f;
        s.shape().radius = 0.5f;
        s.emission().rate_over_time = 0.0f;
        s.emission().bursts = {{0.0f, 200}};
    });
    ps.play();
    run_frames(1);
    ASSERT_EQ(ps.particle_count(), 200u);
    float widest = 0.0f;
    for (const auto& p : ps.particles()) {
        const glm::vec3 d = glm::normalize(p.velocity);
        // The object is not rotated, so forward is +z and d.z is the cosine of the spread angle.
        // Rounding can push it just above 1, where acos gives NaN, hence the clamp.
        const float angle = glm::degrees(std::acos(std::clamp(d.z, -1.0f, 1.0f)));
        EXPECT_LE(angle, 30.0f + 1e-3f);
        EXPECT_LE(glm::length(glm::vec2(p.position.x, p.position.y)), 0.5f + 0.05f);
        widest = std::max(widest, angle);
    }
    // Without this, particles that all flew straight ahead would pass the limit checks above.
    EXPECT_GT(widest, 15.0f) << "particles do spread";
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    const auto burst = [](ParticleSystem& s) {
        s.set_random_seed(42);
        s.emission().rate_over_time = 0.0f;
        s.emission().bursts = {{0.0f, 10}};
    };
    ParticleSystem& a = system(burst, nullptr, "A");
    ParticleSystem& b = system(burst, nullptr, "B");
    a.play();
    b.play();
    run_frames(2);
    ASSERT_EQ(a.particle_count(), 10u);
    // Exact equality: the same seed and the same order of draws must give identical floats.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);

    // The engine's first draw equals that of a fresh generator only if nothing has drawn from it,
    // so the particles must have used their own source.
    cv::Random untouched(1);  // the engine's default seed
    EXPECT_EQ(engine().random().next_u32(), untouched.next_u32())
        << "particles leave the game's random source alone";
}

TEST_F(ParticleTest, UnscaledSystemsRunWhileTheGameIsPaused) {
    ParticleSystem& scaled = stream(60.0f);
    ParticleSystem& unscaled = system([](ParticleSystem& s) {
        s.emission().rate_over_time = 60.0f;
        s.main().use_unscaled_time = true;
    });
    scaled.play();
    unscaled.play();
    // Set through a static call and not on this test's engine, so it is put back to 1 at the end.
    cv::Time::set_time_scale(0.0f);
    run_frames(10);
    EXPECT_EQ(scaled.particle_count(), 0u);
    EXPECT_EQ(unscaled.particle_count(), 10u);
    cv::Time::set_time_scale(1.0f);
}

}  // namespace
}  // namespace anim_test
