// The pointer input's merge of several sources, and the accessors game code reads.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/pointer_input.h"
#include "platform/input/pointer_source.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

class PointerMerge : public ::testing::Test {
protected:
    const cv::PointerFrame& step() {
        engine_.frame(FRAME);
        return cv::pointer();
    }

    cv::Engine engine_;
    cv::PointerInput& input_ = engine_.add_module<cv::PointerInput>(engine_.clock());
    cv::ManualPointerSource& a_ = input_.emplace_source<cv::ManualPointerSource>();
    cv::ManualPointerSource& b_ = input_.emplace_source<cv::ManualPointerSource>();
};

void expect_frame(const cv::PointerFrame& f, bool down, bool held, bool up, glm::vec2 position) {
    EXPECT_EQ(f.down, down);
    EXPECT_EQ(f.held, held);
    EXPECT_EQ(f.up, up);
    EXPECT_EQ(f.position, position);
}

TEST_F(PointerMerge, HeldWhileEitherSourceHoldsAndFollowsTheHolder) {
    a_.press({1, 1});
    expect_frame(step(), true, true, false, {1, 1});

    b_.press({2, 2});  // a second press is no new press
    expect_frame(step(), false, true, false, {1, 1});

    b_.move({3, 3});
    a_.move({4, 4});
    expect_frame(step(), false, true, false, {4, 4});

    a_.release();  // b still holds: no release, the pointer jumps to b
    expect_frame(step(), false, true, false, {3, 3});

    b_.release();
    expect_frame(step(), false, false, true, {3, 3});
    expect_frame(step(), false, false, false, {3, 3});
}

TEST_F(PointerMerge, HoveringDoesNotDisturbAHeldDrag) {
    b_.press({10, 10});
    step();
    a_.move({500, 500});  // the mouse wanders while the script drags
    b_.move({20, 20});
    expect_frame(step(), false, true, false, {20, 20});
    a_.move({600, 600});
    expect_frame(step(), false, true, false, {20, 20});
    b_.release();
    expect_frame(step(), false, false, true, {20, 20});
    // Free again: whoever reports last sets the position.
    b_.move({7, 7});
    a_.move({8, 8});
    expect_frame(step(), false, false, false, {7, 7});  // a is polled first, b after it
}

TEST_F(PointerMerge, PressAndReleaseWithinOneFrame) {
    a_.press({5, 5});
    a_.release();
    expect_frame(step(), true, false, true, {5, 5});
    expect_frame(step(), false, false, false, {5, 5});

    // Press, release and press again: both edges, still held at the end.
    a_.press({1, 1});
    a_.release();
    a_.press({2, 2});
    expect_frame(step(), true, true, true, {2, 2});
}

TEST_F(PointerMerge, AReleaseOfASourceThatNeverPressedIsOnlyAMove) {
    b_.release();
    expect_frame(step(), false, false, false, {0, 0});
    a_.press({1, 1});
    step();
    b_.move({9, 9});
    b_.release();
    expect_frame(step(), false, true, false, {1, 1});
}

TEST_F(PointerMerge, RemovingAHoldingSourceLetsGoOnTheNextFrame) {
    a_.press({1, 1});
    step();
    input_.remove_source(a_);
    // The frame under way still says held; the release shows at the next poll.
    EXPECT_TRUE(cv::pointer().held);
    expect_frame(step(), false, false, true, {1, 1});
    EXPECT_EQ(input_.source_count(), 1u);
}

TEST_F(PointerMerge, RemovingTheHolderHandsThePointerToTheOther) {
    a_.press({1, 1});
    b_.press({2, 2});
    step();
    input_.remove_source(a_);
    expect_frame(step(), false, true, false, {2, 2});
    b_.move({3, 3});  // b is the owner now, also after the indices shifted
    expect_frame(step(), false, true, false, {3, 3});
    b_.release();
    expect_frame(step(), false, false, true, {3, 3});
}

TEST(PointerAccess, WithoutAnInputThePointerIsNeverPressed) {
    ASSERT_EQ(cv::PointerInput::current(), nullptr);
    const cv::PointerFrame& f = cv::pointer();
    EXPECT_FALSE(f.down || f.held || f.up);
    EXPECT_EQ(cv::screen_size(), glm::vec2(1080, 1920));
}

TEST(PointerAccess, ScreenSizeRefusesSizesGameCodeCannotDivideBy) {
    cv::Engine engine;
    auto& input = engine.add_module<cv::PointerInput>(engine.clock());
    EXPECT_EQ(cv::screen_size(), glm::vec2(1080, 1920));
    EXPECT_TRUE(input.set_screen_size({720, 1280}));
    EXPECT_EQ(cv::screen_size(), glm::vec2(720, 1280));
    cv::log::Capture capture;
    for (const glm::vec2 bad :
         {glm::vec2{0, 1280}, glm::vec2{720, -1}, glm::vec2{INFINITY, 5}, glm::vec2{NAN, 5}}) {
        EXPECT_FALSE(input.set_screen_size(bad));
        EXPECT_EQ(cv::screen_size(), glm::vec2(720, 1280));
    }
    EXPECT_EQ(capture.count(cv::log::Level::Warning), 4u);
}

TEST(PointerAccess, TheInputGoesAwayWithItsEngine) {
    {
        cv::Engine engine;
        auto& input = engine.add_module<cv::PointerInput>(engine.clock());
        auto& source = input.emplace_source<cv::ManualPointerSource>();
        source.press({1, 2});
        engine.frame(FRAME);
        EXPECT_EQ(cv::PointerInput::current(), &input);
        EXPECT_TRUE(cv::pointer().held);
    }
    EXPECT_EQ(cv::PointerInput::current(), nullptr);
    EXPECT_FALSE(cv::pointer().held);
}

}  // namespace
