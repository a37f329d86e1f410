// The window's devices as pointer sources, alone and merged by the pointer input.
#include "platform/input/window_pointer_source.h"

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/input/pointer_input.h"

namespace {

using Kind = cv::PointerEvent::Kind;

std::vector<cv::PointerEvent> Poll(cv::WindowPointerSource& source) {
    cv::PointerEvents out;
    source.poll(0.0, out);
    return out;
}

std::vector<Kind> Kinds(const std::vector<cv::PointerEvent>& events) {
    std::vector<Kind> kinds;
    for (const auto& e : events) kinds.push_back(e.kind);
    return kinds;
}

TEST(WindowPointerSource, PressMoveReleaseArriveInOrderAtTheNextPoll) {
    cv::WindowPointerSource s;
    s.press({10, 20});
    s.move({15, 25});
    s.release({30, 40});
    const auto events = Poll(s);
    EXPECT_EQ(Kinds(events), (std::vector<Kind>{Kind::Down, Kind::Move, Kind::Up}));
    EXPECT_EQ(events[2].position, glm::vec2(30, 40));
    EXPECT_TRUE(Poll(s).empty());
    EXPECT_FALSE(s.held());
}

TEST(WindowPointerSource, RepeatedPressIsAMoveAndAStrayReleaseIsIgnored) {
    cv::WindowPointerSource s;
    s.release({1, 1});  // released outside the window after a press we never saw
    s.press({5, 5});
    s.press({6, 6});  // a key's auto-repeat, a second button report
    EXPECT_EQ(Kinds(Poll(s)), (std::vector<Kind>{Kind::Down, Kind::Move}));
    EXPECT_TRUE(s.held());
}

TEST(WindowPointerSource, OnlyTheFirstFingerIsThePointer) {
    cv::WindowPointerSource s;
    s.finger_down(7, {100, 100});
    s.finger_down(8, {500, 500});  // second finger: ignored
    s.finger_move(8, {510, 510});
    s.finger_move(7, {110, 120});
    s.finger_up(8, {510, 510});  // its lift does not release the first
    EXPECT_TRUE(s.held());
    s.finger_up(7, {120, 130});
    const auto events = Poll(s);
    ASSERT_EQ(Kinds(events), (std::vector<Kind>{Kind::Down, Kind::Move, Kind::Up}));
    EXPECT_EQ(events[1].position, glm::vec2(110, 120));
    EXPECT_EQ(events[2].position, glm::vec2(120, 130));
    // Once lifted, the next finger down is the pointer.
    s.finger_down(8, {50, 60});
    EXPECT_EQ(Kinds(Poll(s)), (std::vector<Kind>{Kind::Down}));
}

TEST(WindowPointerSource, CancelLetsGoWhereThePointerWasAndForgetsTheFinger) {
    cv::WindowPointerSource s;
    s.finger_down(3, {40, 50});
    s.finger_move(3, {45, 55});
    s.cancel();
    const auto events = Poll(s);
    ASSERT_EQ(Kinds(events), (std::vector<Kind>{Kind::Down, Kind::Move, Kind::Up}));
    EXPECT_EQ(events[2].position, glm::vec2(45, 55));
    s.finger_up(3, {45, 55});  // the lift after the focus came back: nothing more
    s.cancel();                // and a cancel while free does nothing
    EXPECT_TRUE(Poll(s).empty());
    s.finger_down(4, {1, 2});
    EXPECT_EQ(Kinds(Poll(s)), (std::vector<Kind>{Kind::Down}));
}

// Mouse, touch and hold key as three sources of one pointer input, as the window runner adds them.
TEST(WindowPointerSource, DevicesMergeIntoOnePrimaryPointer) {
    cv::Clock clock;
    cv::PointerInput input(clock);
    auto& mouse = input.emplace_source<cv::WindowPointerSource>();
    auto& key = input.emplace_source<cv::WindowPointerSource>();

    key.press({540, 1150});
    input.poll_input();
    EXPECT_TRUE(input.frame().down);
    EXPECT_EQ(input.frame().position, glm::vec2(540, 1150));

    // The mouse presses too while the key holds: no second down, the key keeps the position.
    mouse.press({10, 10});
    input.poll_input();
    EXPECT_FALSE(input.frame().down);
    EXPECT_TRUE(input.frame().held);
    EXPECT_EQ(input.frame().position, glm::vec2(540, 1150));

    // The key lets go: the mouse still holds, so no up.
    key.release({540, 1150});
    input.poll_input();
    EXPECT_FALSE(input.frame().up);
    EXPECT_TRUE(input.frame().held);

    mouse.release({12, 12});
    input.poll_input();
    EXPECT_TRUE(input.frame().up);
    EXPECT_FALSE(input.frame().held);
}

}  // namespace
