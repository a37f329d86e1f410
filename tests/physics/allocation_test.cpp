// Once warmed up, a physics step allocates nothing: not through operator new (the shared
// counter of tests/support/alloc_counter.h), not through Bullet's own allocator (counted here).
// (A net probing new spots around a ball is the one exception, see physics_world.h; the net here
// catches nothing.)
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

#include "tests/physics/physics_fixture.h"
#include "tests/support/alloc_counter.h"

namespace {
std::atomic<long> g_bullet_calls{0};

void* counting_bullet_alloc(std::size_t size) {
    ++g_bullet_calls;
    return std::malloc(size);
}
void counting_bullet_free(void* p) {
    std::free(p);
}
}  // namespace

namespace physics_test {
namespace {

class PhysicsAllocationTest : public PhysicsTest {
protected:
    static void SetUpTestSuite() { btAlignedAllocSetCustom(&counting_bullet_alloc, &counting_bullet_free); }
    static void TearDownTestSuite() { btAlignedAllocSetCustom(nullptr, nullptr); }
};

TEST_F(PhysicsAllocationTest, ABusyStepAllocatesNothingOnceWarmedUp) {
    floor(0.0f).add_component<ContactLog>();
    cv::SceneObject& hoop = object("Hoop", {0.0f, 3.05f, 0.0f});
    hoop.add_component<cv::Cloth>();
    cv::SceneObject& trigger = object("HoopPoint", {1.0f, 0.5f, 0.0f});
    trigger.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = glm::vec3(0.6f), .is_trigger = true});
    trigger.add_component<ContactLog>();
    cv::SceneObject& marker = object("Marker", {3.0f, 1.0f, 0.0f});
    marker.add_component<cv::BoxCollider>(
        cv::BoxColliderDef{.size = {0.1f, 0.02f, 0.001f}, .is_trigger = true});
    marker.add_component<cv::Rigidbody>(cv::RigidbodyDef{.is_kinematic = true});
    object("Band", {3.0f, 1.0f, 0.0f})
        .add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = {0.1f, 0.2f, 0.001f}, .is_trigger = true});
    std::vector<cv::SceneObject*> balls;
    for (int i = 0; i < 3; ++i) {
        balls.push_back(
            &ball("Ball", {1.0f + 0.05f * static_cast<float>(i), 1.0f + 0.5f * static_cast<float>(i), 0.0f}));
        balls.back()->add_component<ContactLog>();
    }
    // Bounces, triggers entered and left, the marker swept up and down: every pair made once.
    auto step = [&](int i) {
        body(marker).move_position({3.0f, 1.0f + 0.3f * std::sin(0.2f * static_cast<float>(i)), 0.0f});
        if (i % 100 == 0) {
            for (cv::SceneObject* b : balls) b->transform().set_position({1.0f, 1.5f, 0.0f});
        }
        steps(1);
    };
    for (int i = 0; i < 400; ++i) step(i);

    const test_support::AllocationCounter new_calls;
    const long bullet_before = g_bullet_calls.load();
    for (int i = 400; i < 800; ++i) step(i);
    EXPECT_EQ(new_calls.count(), 0u);
    EXPECT_EQ(g_bullet_calls.load() - bullet_before, 0);
    EXPECT_GT(balls[0]->get_component<ContactLog>()->contacts.size(), 4u);  // it was busy
}

}  // namespace
}  // namespace physics_test
