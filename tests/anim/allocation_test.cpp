// Once warmed up, a frame of the animation components allocates nothing: an animator switching
// states on triggers and parameters set by id and by name, a particle stream at its steady
// count, a trail following a moving object, a material recoloured and a curve and gradient
// evaluated each frame. Counted by the shared counting operator new (tests/support/alloc_counter.h),
// which every test of this binary goes through.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "anim_fixture.h"
#include "platform/core/animator.h"
#include "platform/core/curve.h"
#include "platform/core/gradient.h"
#include "platform/core/material.h"
#include "platform/core/particle_system.h"
#include "platform/core/trail_renderer.h"
#include "tests/support/alloc_counter.h"

namespace anim_test {
namespace {

const cv::NameId kShoot = cv::name_id("Shoot");
const cv::NameId kBaseColor = cv::name_id("_BaseColor");

// Shoots every half second, sets the speed by name every frame, moves and recolours things.
class Driver : public cv::Component {
public:
    Driver(cv::Animator& animator, cv::Material& material) : animator_(&animator), material_(&material) {}
    float sum = 0.0f;
    int clip_changes = 0;

protected:
    void update() override {
        ++frame_;
        animator_->set_float("TransitionSpeed", 1.0f + static_cast<float>(frame_ % 7) * 0.1f);
        if (frame_ % 30 == 0) animator_->set_trigger(kShoot);
        if (frame_ % 30 == 15) animator_->set_trigger("Idle");
        transform().translate({0.2f, 0.0f, 0.0f});
        const float t = static_cast<float>(frame_ % 60) / 60.0f;
        material_->set_color(kBaseColor, gradient_.evaluate(t));
        sum += curve_.evaluate(t * 1.5f);
        const std::string* clip = &animator_->current_clip_name();
        if (clip != last_clip_) ++clip_changes;
        last_clip_ = clip;
    }

private:
    cv::Animator* animator_;
    cv::Material* material_;
    cv::Gradient gradient_;
    cv::AnimationCurve curve_ = [] {
        cv::AnimationCurve c(
            {{0.0f, 0.0f, 0.0f, 2.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.0f, -1.0f}});
        c.set_post_wrap(cv::CurveWrap::Extend);
        return c;
    }();
    int frame_ = 0;
    const std::string* last_clip_ = nullptr;
};

class AnimAllocationTest : public EngineTest {};

TEST_F(AnimAllocationTest, SteadyFramesAllocateNothing) {
    cv::SceneObject& player = object("Player");
    cv::Animator& animator = player.add_component<cv::Animator>();
    auto controller = std::make_shared<cv::AnimatorController>();
    controller->parameters = {cv::AnimatorParameter::trigger("Shoot"), cv::AnimatorParameter::trigger("Idle"),
                              cv::AnimatorParameter::floating("TransitionSpeed", 1.0f)};
    controller->states = {{.name = "Idle", .clip = "Idle", .length = 2.0f},
                          {.name = "Shoot",
                           .clip = "Basket",
                           .length = 0.4f,
                           .loop = false,
                           .speed_parameter = "TransitionSpeed"}};
    controller->transitions = {
        {.from = cv::AnimatorTransition::kAnyState, .to = "Shoot", .conditions = {{"Shoot"}}},
        {.from = "Shoot", .to = "Idle", .conditions = {{"Idle"}}, .duration = 0.1f}};
    ASSERT_TRUE(animator.set_controller(controller));

    const auto skin = cv::Material::create("Skin");
    skin->set_color(kBaseColor, glm::vec4(1.0f));
    cv::SceneObject& ball = object("Ball");
    Driver& driver = ball.add_component<Driver>(animator, *skin);
    cv::TrailRenderer& trail = ball.add_component<cv::TrailRenderer>();
    trail.set_time(0.5f);
    cv::ParticleSystem& sweat = ball.add_component<cv::ParticleSystem>();
    sweat.main().start_lifetime = 0.5f;
    sweat.emission().rate_over_time = 60.0f;
    sweat.emission().bursts = {{0.0f, 5}};
    sweat.main().duration = 1.0f;

    run_frames(120);
    const int changes_before = driver.clip_changes;
    const test_support::AllocationCounter counter;
    run_frames(240);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_GT(sweat.particle_count(), 20u) << "the stream was running";
    EXPECT_GT(trail.position_count(), 20u) << "the trail was sampling";
    EXPECT_NE(driver.sum, 0.0f);
    EXPECT_GE(driver.clip_changes - changes_before, 14) << "the animator went from idle to shot and back";
}

}  // namespace
}  // namespace anim_test
