// The pointer event hub: press, hold and release, swipes, double clicks, switching input off.
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "game/game_flow/GameEngine.h"
#include "game/services/BraskInputManager.h"
#include "touch_fixture.h"

namespace {

// Drives the pointer event hub inside a real engine and checks which events it raises, in what
// order and on which frame. SetUp subscribes a recorder to the hub's static events before it
// creates the hub component, so what a test causes lands in heard_ as a name, a frame number and a
// value. The tests alternate finger actions with step(), because the hub follows the pointer only
// as frames run; SetInputActive is the exception and raises its events at once.
struct Heard {
    std::string what;
    std::uint64_t frame;
    glm::vec2 value;
};

class Hub : public touch_test::TouchFixture {
protected:
    void SetUp() override {
        BraskInputManager::GetInput = true;
        BraskInputManager::IsDown = false;
        listen(BraskInputManager::OnDown, "down");
        listen(BraskInputManager::OnHold, "hold");
        listen(BraskInputManager::OnUp, "up");
        listen(BraskInputManager::OnSwipe, "swipe");
        listen(BraskInputManager::OnDoubleClick, "double");
        engine_.scene().create_object("hub").add_component<BraskInputManager>();
    }
    // The hub's events and flags are static: leave them as a fresh game would find them.
    void TearDown() override { ResetGameStatics(); }

    // The subscription handle is dropped, so a handler cannot be removed on its own although it
    // holds `this`. An event listened to here must also be cleared by ResetGameStatics, or it
    // would later call into a destroyed fixture. `what` is kept as a bare pointer, so pass a
    // string literal.
    void listen(cv::Event<glm::vec2>& event, const char* what) {
        (void)event.subscribe([this, what](glm::vec2 v) {
            heard_.push_back({what, engine_.clock().frame, v});
        });
    }

    std::vector<Heard> only(const std::string& what) const {
        std::vector<Heard> out;
        for (const Heard& h : heard_) {
            if (h.what == what) out.push_back(h);
        }
        return out;
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Heard& h : heard_) out.push_back(h.what);
        return out;
    }

    // A tap: press this frame, release `held` frames later.
    void tap(int held) {
        finger_.press({500, 500});
        step();
        // Runs nothing when `held` is 1, so the release comes on the very next frame; a tap takes
        // held + 1 frames in all.
        steps(held - 1);
        finger_.release();
        step();
    }

    std::vector<Heard> heard_;
};

// The press frame raises down and then hold, the second frame hold again, and the release frame up
// without another hold.
TEST_F(Hub, ReportsPressHoldAndRelease) {
    finger_.press({10, 20});
    step();
    EXPECT_TRUE(BraskInputManager::IsDown);
    step();
    finger_.release();
    step();
    EXPECT_FALSE(BraskInputManager::IsDown);
    EXPECT_EQ(names(), (std::vector<std::string>{"down", "hold", "hold", "up"}));
    EXPECT_EQ(heard_.front().value, glm::vec2(10, 20));
}

// A double click does not use the window up: had the one at frame 11 closed it, the release at
// frame 13 would raise nothing.
TEST_F(Hub, DoubleClickWithinTheWindowAndTheWindowStaysOpen) {
    // Releases at frames 2, 11 (0.15 s later) and 13 (0.183 s after the first).
    tap(2);    // frames 0..2
    steps(2);  // frames 3, 4
    tap(6);    // frames 5..11
    tap(1);    // frames 12, 13
    const auto doubles = only("double");
    ASSERT_EQ(doubles.size(), 2u);
    EXPECT_EQ(doubles[0].frame, 11u);
    EXPECT_EQ(doubles[1].frame, 13u);
    EXPECT_EQ(only("up").size(), 3u);
}

// With the test above, this places the limit between 11 and 14 frames after the release that
// opened the window.
TEST_F(Hub, ReleasesFartherApartThanTheWindowAreNoDoubleClick) {
    tap(1);     // released at frame 1
    steps(12);  // frames 2..13
    tap(1);     // released at frame 15, 0.233 s later: opens a new window
    EXPECT_TRUE(only("double").empty());
    tap(1);  // frame 17, 0.033 s after the last: a double click
    const auto doubles = only("double");
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0].frame, 17u);
}

struct SwipeCase {
    glm::vec2 movement;
    bool swipe;
};

class HubSwipe : public Hub, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(HubSwipe, OnlyMovementsLongerThanTheThresholdInOneFrameAreSwipes) {
    const SwipeCase c = GetParam();
    const glm::vec2 start{400, 800};
    finger_.press(start);
    step();
    finger_.move(start + c.movement);
    step();
    const auto swipes = only("swipe");
    if (c.swipe) {
        ASSERT_EQ(swipes.size(), 1u);
        // The event carries the movement of that frame, not the finger's position.
        EXPECT_EQ(swipes[0].value, c.movement);
        EXPECT_EQ(swipes[0].frame, 1u);
    } else {
        EXPECT_TRUE(swipes.empty());
    }
}

// (100, 0) and (60, 80) are both exactly 100 long and do not count. (-72, 96) is 120 long though
// neither axis reaches 100, so the length decides and not the single axes.
INSTANTIATE_TEST_SUITE_P(Movements, HubSwipe,
                         ::testing::Values(SwipeCase{{120, 0}, true}, SwipeCase{{100, 0}, false},
                                           SwipeCase{{0, -120}, true}, SwipeCase{{-72, 96}, true},
                                           SwipeCase{{60, 80}, false}, SwipeCase{{0, 0}, false}));

// The finger covers 1000 units but only 50 in a frame, so movement must not be summed across
// frames.
TEST_F(Hub, SlowDragIsNoSwipeHoweverFarItGoes) {
    finger_.press({0, 0});
    step();
    for (int i = 1; i <= 20; ++i) {
        finger_.move({50.0f * static_cast<float>(i), 0});
        step();
    }
    EXPECT_TRUE(only("swipe").empty());
}

TEST_F(Hub, WithInputOffNothingIsReported) {
    BraskInputManager::GetInput = false;
    finger_.press({1, 1});
    step();
    finger_.release();
    step();
    EXPECT_TRUE(heard_.empty());
    EXPECT_FALSE(BraskInputManager::IsDown);
}

TEST_F(Hub, SwitchingInputOffWhilePressedReleasesAndOnAgainPresses) {
    finger_.press({7, 8});
    step();
    // Drops the down and hold of the press frame, so the checks below see only what the switching
    // raises.
    heard_.clear();

    BraskInputManager::SetInputActive(false);  // no frame needed
    EXPECT_EQ(names(), std::vector<std::string>{"up"});
    EXPECT_EQ(heard_[0].value, glm::vec2(7, 8));
    EXPECT_FALSE(BraskInputManager::IsDown);
    step();
    EXPECT_EQ(heard_.size(), 1u);  // still held, but the hub is off

    // The finger is still pressed, so switching on raises a new down without a new touch or a
    // frame.
    BraskInputManager::SetInputActive(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"up", "down"}));
    EXPECT_TRUE(BraskInputManager::IsDown);

    // Switching while nothing is pressed raises nothing.
    finger_.release();
    step();
    heard_.clear();
    BraskInputManager::SetInputActive(false);
    BraskInputManager::SetInputActive(true);
    EXPECT_TRUE(heard_.empty());
}

}  // namespace
