// Running tweens allocate nothing per frame once the pool and its lists have grown: each kind of
// tween, loop and update type over whole engine frames (the fixed pass before each physics step and
// the frame's tween pass), and tweens that finish and are made again from the pool. Counted by the
// shared counting operator new (tests/support/alloc_counter.h), which every test of this binary
// goes through.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/alloc_counter.h"
#include "tween_fixture.h"

namespace tween_test {
namespace {

constexpr int kTweens = 200;
constexpr int kObjects = 40;

// What a case's tweens write, and how often: the counted frames must have done work.
struct Load {
    std::vector<float> values = std::vector<float>(kTweens, 0.0f);
    std::vector<cv::SceneObject*> objects;
    std::uint64_t writes = 0;
    int frame = 0;  // frames made so far, for the loads that vary from frame to frame
};

struct LoadCase {
    const char* name;
    std::function<void(cv::TweenManager&, Load&)> start;
    // Tweens made anew every frame, before it runs (may be empty).
    std::function<void(cv::TweenManager&, Load&)> each_frame;
};
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

// A setter of one value that counts its writes; its capture fits std::function's own buffer.
std::function<void(float)> write_to(Load& load, int i) {
    return [&load, i](float x) {
        load.values[static_cast<std::size_t>(i)] = x;
        ++load.writes;
    };
}

void value_tweens(cv::TweenManager& tweens, Load& load, cv::UpdateType update, cv::LoopType loop) {
    for (int i = 0; i < kTweens; ++i) {
        tweens.value_float(0.0f, 1.0f, 0.3f + 0.01f * static_cast<float>(i % 50), write_to(load, i))
            .set_ease(static_cast<cv::Ease>(i % 10))
            .set_update(update)
            .set_loops(-1, loop);
    }
}

const LoadCase kCases[] = {
    {"value_yoyo",
     [](cv::TweenManager& t, Load& l) { value_tweens(t, l, cv::UpdateType::Normal, cv::LoopType::Yoyo); }},
    {"value_incremental_unscaled_at_half_speed",
     [](cv::TweenManager& t, Load& l) {
         cv::Time::set_time_scale(0.5f);
         value_tweens(t, l, cv::UpdateType::Unscaled, cv::LoopType::Incremental);
     }},
    {"value_fixed_update",
     [](cv::TweenManager& t, Load& l) { value_tweens(t, l, cv::UpdateType::Fixed, cv::LoopType::Restart); }},
    {"transforms",
     [](cv::TweenManager& t, Load& l) {
         for (cv::SceneObject* o : l.objects) {
             t.move_local(o->transform(), {1.0f, 2.0f, 3.0f}, 0.75f)
                 .set_ease(cv::Ease::InOutSine)
                 .set_loops(-1, cv::LoopType::Yoyo)
                 .on_update([&l] { ++l.writes; });
             t.rotate(o->transform(), {0.0f, 90.0f, 0.0f}, 0.5f).set_loops(-1);
             t.scale_uniform(o->transform(), 2.0f, 0.4f).set_loops(-1, cv::LoopType::Yoyo);
         }
     }},
    {"punch_and_shake",
     [](cv::TweenManager& t, Load& l) {
         for (std::size_t i = 0; i < l.objects.size(); ++i) {
             cv::Transform& tr = l.objects[i]->transform();
             if (i % 2 == 0) {
                 t.punch_position(tr, {0.0f, 0.5f, 0.0f}, 0.5f).set_loops(-1).on_update([&l] { ++l.writes; });
             } else {
                 t.shake_position(tr, 0.5f, {0.2f, 0.2f, 0.2f}).set_loops(-1).on_update([&l] { ++l.writes; });
             }
         }
     }},
    {"looping_sequences",
     [](cv::TweenManager& t, Load& l) {
         for (std::size_t i = 0; i < l.objects.size(); ++i) {
             cv::Transform& tr = l.objects[i]->transform();
             t.sequence()
                 .append(t.move_local(tr, {0.0f, 1.0f, 0.0f}, 0.2f))
                 .join(t.value_float(0.0f, 1.0f, 0.1f, write_to(l, static_cast<int>(i))))
                 .append_interval(0.05f)
                 .append_callback([&l] { ++l.writes; })
                 .append(t.scale_uniform(tr, 1.5f, 0.1f))
                 .set_loops(-1, cv::LoopType::Yoyo);
         }
     }},
    {"made_and_finished_every_frame", nullptr,
     [](cv::TweenManager& t, Load& l) {
         for (int i = 0; i < kTweens; ++i) t.value_float(0.0f, 1.0f, 0.0f, write_to(l, i));
         for (int i = 0; i < 20; ++i) t.delayed_call(0.05f, [&l] { ++l.writes; });
     }},
    // A shot's effects: short sequences and shakes made among plain tweens, each finishing within
    // a few frames, so records change kinds as they come back from the pool.
    {"sequences_and_shakes_among_plain_tweens_every_frame", nullptr,
     [](cv::TweenManager& t, Load& l) {
         // A pattern of 6 frames (the warm-up and the counted frames hold whole ones), with the
         // durations staggered so that records come back in a changing order.
         const int frame = l.frame++ % 6;
         for (int i = 0; i < 3 + frame % 3; ++i)
             t.value_float(0.0f, 1.0f, 0.01f * static_cast<float>((i * 5 + frame) % 9), write_to(l, i));
         if (frame % 2 == 0) {
             t.sequence()
                 .append(t.value_float(0.0f, 1.0f, 0.01f * static_cast<float>(frame), write_to(l, 8)))
                 .append(t.value_float(1.0f, 0.0f, 0.03f, write_to(l, 9)))
                 .append(t.value_float(0.0f, 1.0f, 0.01f, write_to(l, 10)));
         }
         if (frame % 3 == 0) {
             cv::Transform& tr = l.objects[static_cast<std::size_t>(frame)]->transform();
             t.shake_position(tr, 0.01f * static_cast<float>(1 + frame), {0.1f, 0.1f, 0.1f});
         }
     }},
};

class TweenAllocationTest : public TweenTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TweenAllocationTest, SettledFramesAllocateNothing) {
    const LoadCase& c = GetParam();
    Load load;
    for (int i = 0; i < kObjects; ++i) load.objects.push_back(&object("tweened " + std::to_string(i)));
    if (c.start) c.start(tweens(), load);
    const auto frame = [&] {
        if (c.each_frame) c.each_frame(tweens(), load);
        run_frames(1);
    };
    // First-time growth of the pool and its lists happens here.
    for (int i = 0; i < 30; ++i) frame();
    const std::size_t active = tweens().active_count();
    ASSERT_GT(active, 0u);

    load.writes = 0;
    const test_support::AllocationCounter counter;
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(counter.count(), 0u) << "allocations in 120 settled frames";
    EXPECT_GT(load.writes, 0u) << "the tweens ran";
    EXPECT_EQ(tweens().active_count(), active) << "the load stayed the same";
}

INSTANTIATE_TEST_SUITE_P(Tweens, TweenAllocationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LoadCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace tween_test
