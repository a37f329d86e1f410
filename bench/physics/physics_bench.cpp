// One physics step of a training-like scene: the court floor, the backboard, a rim made of 16 small
// static spheres, the hoop's point trigger, the net (12 x 8 nodes) and three balls in flight that
// are thrown at the hoop again whenever they come down, all registered with the net.
//
// Counters: heap allocations per step once warmed up, through operator new (ours and the
// standard library's) and through Bullet's own allocator (btAlignedAlloc), counted apart; and the
// touching contact pairs per step. The target for allocations is none. What remains comes from
// Bullet's distance-field cache for the cloth (btSparseSdf, operator new): a 296-byte cell the
// first time a net node probes a new spot around a ball, in the ball's own frame. Each ball has a
// bounded neighbourhood, so these die out as the balls spin through every orientation.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cloth.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "tests/support/alloc_counter.h"

namespace {
std::atomic<long> g_bullet_calls{0};

void* bullet_alloc(std::size_t size) {
    ++g_bullet_calls;
    return std::malloc(size);
}
void bullet_free(void* p) {
    std::free(p);
}
}  // namespace

namespace {

constexpr float kStep = 0.02f;
constexpr float kRimY = 3.05f;
constexpr float kRimZ = 12.6f;
constexpr float kBallRadius = 0.12f;

struct Thrower {
    cv::SceneObject* ball = nullptr;
    glm::vec3 from{0.0f};
    int steps_in_flight = 0;
};

// Aims a throw from `from` just behind the rim's centre and below it, so that it drops through the
// net, arriving after `flight` seconds.
glm::vec3 launch_velocity(const glm::vec3& from, float flight) {
    const glm::vec3 to{0.06f, kRimY - 0.15f, kRimZ + 0.12f};
    glm::vec3 v = (to - from) / flight;
    v.y += 0.5f * 9.81f * flight;
    return v;
}

class TrainingScene {
public:
    explicit TrainingScene(bool with_net) {
        world_ = &engine_.add_module<cv::PhysicsWorld>(engine_);
        cv::Scene& scene = engine_.scene();

        cv::SceneObject& court = scene.create_object("Court");
        court.transform().set_position({0.0f, -0.5f, 7.0f});
        court.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = {15.0f, 1.0f, 28.0f}});

        cv::SceneObject& board = scene.create_object("Backboard");
        board.transform().set_position({0.0f, kRimY + 0.45f, kRimZ + 0.225f + 0.15f + 0.025f});
        board.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = {1.8f, 1.05f, 0.05f}});

        cv::SceneObject& hoop = scene.create_object("Hoop");
        hoop.transform().set_position({0.0f, kRimY, kRimZ});
        for (int i = 0; i < 16; ++i) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 16.0f;
            cv::SceneObject& piece = scene.create_object("Rim", &hoop);
            piece.transform().set_local_position({0.2386f * std::cos(a), 0.0f, 0.2386f * std::sin(a)});
            piece.add_component<cv::SphereCollider>(cv::SphereColliderDef{.radius = 0.01f});
        }
        cv::SceneObject& point = scene.create_object("HoopPoint", &hoop);
        point.transform().set_local_position({0.0f, -0.1f, 0.0f});
        point.add_component<cv::BoxCollider>(
            cv::BoxColliderDef{.size = {0.3f, 0.05f, 0.3f}, .is_trigger = true});
        cv::Cloth* net = with_net ? &hoop.add_component<cv::Cloth>() : nullptr;

        const glm::vec3 spots[3] = {{0.0f, 2.2f, 7.0f}, {-3.0f, 2.2f, 8.5f}, {3.5f, 2.2f, 9.0f}};
        std::vector<cv::ClothSphereColliderPair> pairs;
        for (int i = 0; i < 3; ++i) {
            cv::SceneObject& b = scene.create_object("Ball");
            b.set_tag("Ball");
            auto& sphere = b.add_component<cv::SphereCollider>(
                cv::SphereColliderDef{.radius = kBallRadius, .material = {.restitution = 0.8f}});
            b.add_component<cv::Rigidbody>(cv::RigidbodyDef{.mass = 0.6f, .can_sleep = false});
            throwers_[i] = Thrower{&b, spots[i], 0};
            // Staggered, so that the three are at different points of their flights.
            throwers_[i].steps_in_flight = 119 - 40 * i;
            pairs.push_back({&sphere, nullptr});
        }
        if (net) net->set_sphere_collider_pairs(pairs);
    }

    // Throws every ball that has been out for 2.4 s again, then runs one physics step.
    void step() {
        for (Thrower& t : throwers_) {
            if (++t.steps_in_flight < 120) continue;
            t.steps_in_flight = 0;
            t.ball->transform().set_position(t.from);
            cv::Rigidbody& rb = *t.ball->get_component<cv::Rigidbody>();
            rb.set_velocity(launch_velocity(t.from, 1.4f));
            rb.set_angular_velocity(glm::vec3(0.0f));
        }
        world_->physics(kStep);
    }

    cv::PhysicsWorld& world() { return *world_; }

private:
    cv::Engine engine_;
    cv::PhysicsWorld* world_ = nullptr;
    Thrower throwers_[3];
};

void BM_TrainingScenePhysicsStep(benchmark::State& state) {
    btAlignedAllocSetCustom(&bullet_alloc, &bullet_free);
    {
        TrainingScene scene(state.range(0) != 0);
        // Several throws of each ball: every pair, manifold and distance-field cell has been made.
        for (int i = 0; i < 1200; ++i) scene.step();

        std::uint64_t new_calls = 0;
        long bullet_calls = 0;
        std::int64_t steps = 0;
        std::size_t touching = 0;
        for (auto _ : state) {
            const test_support::AllocationCounter step_allocations;
            const long bullet_before = g_bullet_calls.load();
            scene.step();
            new_calls += step_allocations.count();
            bullet_calls += g_bullet_calls.load() - bullet_before;
            touching += scene.world().touching_pair_count();
            ++steps;
        }
        const double n = static_cast<double>(steps ? steps : 1);
        state.counters["allocations_per_step"] = benchmark::Counter(static_cast<double>(new_calls) / n);
        state.counters["bullet_allocations_per_step"] =
            benchmark::Counter(static_cast<double>(bullet_calls) / n);
        state.counters["touching_pairs"] = benchmark::Counter(static_cast<double>(touching) / n);
    }
    btAlignedAllocSetCustom(nullptr, nullptr);
}
// Arg 1: the whole scene; arg 0: the same without the net, to show what the cloth costs.
BENCHMARK(BM_TrainingScenePhysicsStep)->ArgName("net")->Arg(1)->Arg(0);

}  // namespace
