// The touch input modules stepped once per frame by a component, as the game's input manager does.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "game/services/FreeTouchInputModule.h"
#include "game/services/InputModule.h"
#include "game/services/InputNormalizer.h"
#include "game/services/LockedTouchInputModule.h"
#include "touch_fixture.h"

namespace {

using touch_test::TouchFixture;

// Steps a module in its frame hook, like the game's input manager.
class ModuleStepper : public cv::Component {
public:
    // Only the pointer is kept: the module must stay alive for as long as frames are run.
    explicit ModuleStepper(InputModule& module) : module_(&module) {}

protected:
    void update() override { module_->Update(); }

private:
    InputModule* module_;
};

enum class ModuleType { Plain, Free, Locked };

// Plain leaves the switch and shares the final return, so the function returns a module on every
// path.
std::unique_ptr<InputModule> make_module(ModuleType type) {
    switch (type) {
        case ModuleType::Free:
            return std::make_unique<FreeTouchInputModule>();
        case ModuleType::Locked:
            return std::make_unique<LockedTouchInputModule>();
        case ModuleType::Plain:
            break;
    }
    return std::make_unique<InputModule>();
}

// Runs each test on all three module types, so only behaviour they have in common belongs here.
// What sets them apart is checked in DragFarAway and the plain module's own test.
class ModuleTest : public TouchFixture, public ::testing::WithParamInterface<ModuleType> {
protected:
    void SetUp() override {
        module_ = make_module(GetParam());
        module_->SetMaxOffset(100.0f);
        engine_.scene().create_object("input").add_component<ModuleStepper>(*module_);
        log_subs_[0] = module_->OnMouseDown.subscribe([this](glm::vec2 p) { record("down", p); });
        log_subs_[1] = module_->OnMouseHold.subscribe([this](glm::vec2 p) { record("hold", p); });
        log_subs_[2] = module_->OnMouseUp.subscribe([this](glm::vec2 p) { record("up", p); });
    }

    // Delta and offset are copied while the event is being raised, so the tests see what a
    // listener would see and not the state after the step. Coordinates are cut to whole numbers,
    // which keeps the expected strings short: (300, 400) gives "down 300,400".
    void record(const char* what, glm::vec2 p) {
        events_.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                          std::to_string(static_cast<int>(p.y)));
        deltas_.push_back(module_->Delta());
        offsets_.push_back(module_->Offset());
    }

    std::unique_ptr<InputModule> module_;
    cv::Subscription log_subs_[3];
    std::vector<std::string> events_;
    std::vector<glm::vec2> deltas_;
    std::vector<glm::vec2> offsets_;
};

TEST_P(ModuleTest, APressRaisesDownThenHoldWithNothingMoved) {
    // Moves before the press must not leak into the first delta.
    finger_.move({100, 100});
    step();
    int holdsSeenByLateSubscriber = 0;
    cv::Subscription late;
    // Subscribes to hold from inside the down event, to pin that down is raised before hold within
    // one Update.
    auto sub = module_->OnMouseDown.subscribe([&](glm::vec2) {
        late = module_->OnMouseHold.subscribe([&](glm::vec2) { ++holdsSeenByLateSubscriber; });
    });

    finger_.press({300, 400});
    step();
    EXPECT_EQ(events_, (std::vector<std::string>{"down 300,400", "hold 300,400"}));
    // A delta measured from the hover point would be (200, 300) here.
    EXPECT_EQ(deltas_.back(), glm::vec2(0.0f));
    EXPECT_EQ(offsets_.back(), glm::vec2(0.0f));
    EXPECT_EQ(module_->DownPosition(), glm::vec2(300, 400));
    EXPECT_EQ(module_->LastPosition(), glm::vec2(300, 400));
    EXPECT_EQ(module_->NormalizedOffset(), glm::vec2(0.0f));
    // Subscribed during the down event: already called by the hold of the same step.
    EXPECT_EQ(holdsSeenByLateSubscriber, 1);
    // Both handlers refer to locals of this test while the module lives on in the fixture, so they
    // are removed before those locals go.
    module_->OnMouseHold.unsubscribe(late);
    module_->OnMouseDown.unsubscribe(sub);
}

// Each axis is multiplied by its normalizer and the sensitivity: (2, 0.5) x 1.5 = (3, 0.75). Delta
// is measured from the previous frame, offset from the press point.
TEST_P(ModuleTest, HoldMeasuresDeltaAndOffsetScaledByNormalizerAndSensitivity) {
    module_->Normalizer = {2.0f, 0.5f};
    module_->SetSensitivity(1.5f);
    // Large enough that the free module's anchor stays put, and it divides the normalized values:
    // 30 / 1000 = 0.03 and 60 / 1000 = 0.06.
    module_->SetMaxOffset(1000.0f);
    finger_.press({100, 100});
    step();
    finger_.move({110, 140});
    step();
    EXPECT_EQ(module_->Delta(), glm::vec2(30.0f, 30.0f));  // (10, 40) x (3, 0.75)
    EXPECT_EQ(module_->Offset(), glm::vec2(30.0f, 30.0f));
    finger_.move({120, 100});
    step();
    EXPECT_EQ(module_->Delta(), glm::vec2(30.0f, -30.0f));  // (10, -40) x (3, 0.75)
    EXPECT_EQ(module_->Offset(), glm::vec2(60.0f, 0.0f));   // (20, 0) x (3, 0.75)
    EXPECT_FLOAT_EQ(module_->NormalizedDelta().x, 0.03f);
    EXPECT_FLOAT_EQ(module_->NormalizedOffset().x, 0.06f);
    step();  // held without moving
    EXPECT_EQ(module_->Delta(), glm::vec2(0.0f));
    EXPECT_EQ(module_->Offset(), glm::vec2(60.0f, 0.0f));
}

// The up event still reports where the finger was let go, while the offset of 50 built up by the
// drag is gone after the same step.
TEST_P(ModuleTest, ReleaseZeroesDeltaAndOffset) {
    finger_.press({100, 100});
    step();
    finger_.move({150, 100});
    step();
    finger_.release();
    step();
    EXPECT_EQ(events_.back(), "up 150,100");
    EXPECT_EQ(module_->Delta(), glm::vec2(0.0f));
    EXPECT_EQ(module_->Offset(), glm::vec2(0.0f));
    EXPECT_EQ(module_->NormalizedDelta(), glm::vec2(0.0f));
    EXPECT_EQ(module_->NormalizedOffset(), glm::vec2(0.0f));
    const std::size_t count = events_.size();
    finger_.move({300, 300});
    step();
    EXPECT_EQ(events_.size(), count);  // hovering raises nothing
}

// Both actions are queued before a single step, so the module meets a press that is already over:
// down and up arrive in order, with no hold between them.
TEST_P(ModuleTest, PressAndReleaseInOneFrameRaiseNoHold) {
    finger_.press({10, 20});
    finger_.release();
    step();
    EXPECT_EQ(events_, (std::vector<std::string>{"down 10,20", "up 10,20"}));
}

// 250 / 100 would give 2.5; the length is cut to 1 and the direction kept. This holds for the
// plain module too, whose offset is not capped.
TEST_P(ModuleTest, NormalizedDeltaIsCappedAtLengthOne) {
    finger_.press({0, 0});
    step();
    finger_.move({0, 250});
    step();
    EXPECT_EQ(module_->NormalizedDelta(), glm::vec2(0.0f, 1.0f));
}

// Dividing by a limit of 0 would give infinite values, so the normalized ones stay zero. Offset
// and anchor must stay finite as well, since the free module places its anchor by the same limit.
TEST_P(ModuleTest, NonPositiveMaxOffsetLeavesNormalizedValuesAtZero) {
    module_->SetMaxOffset(0.0f);
    finger_.press({0, 0});
    step();
    finger_.move({30, 40});
    step();
    EXPECT_EQ(module_->NormalizedDelta(), glm::vec2(0.0f));
    EXPECT_EQ(module_->NormalizedOffset(), glm::vec2(0.0f));
    EXPECT_TRUE(std::isfinite(module_->Offset().x) && std::isfinite(module_->DownPosition().x));
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleTest,
                         ::testing::Values(ModuleType::Plain, ModuleType::Free, ModuleType::Locked));

// The direction must have length 1, or the distances expected below no longer fit: (-0.6, 0.8)
// does, as 0.36 + 0.64 = 1.
struct DragCase {
    ModuleType type;
    glm::vec2 direction;  // unit
};

class DragFarAway : public TouchFixture, public ::testing::WithParamInterface<DragCase> {};

// The finger travels 3 x MaxOffset from the press point in small steps.
TEST_P(DragFarAway, FreeAnchorTrailsTheFingerLockedOffsetKeepsGrowing) {
    const DragCase c = GetParam();
    // Declared in the test body, so it is destroyed before the fixture's engine; no frame may run
    // after that.
    auto module = make_module(c.type);
    module->SetMaxOffset(100.0f);
    engine_.scene().create_object("input").add_component<ModuleStepper>(*module);

    const glm::vec2 start{540, 960};
    finger_.press(start);
    step();
    // 30 moves of 10 units add up to 300. The expected lengths are plain finger distances, so
    // normalizer and sensitivity are left at their defaults.
    for (int i = 1; i <= 30; ++i) {
        finger_.move(start + c.direction * (10.0f * static_cast<float>(i)));
        step();
    }
    const glm::vec2 finger = start + c.direction * 300.0f;
    if (c.type == ModuleType::Free) {
        EXPECT_NEAR(glm::length(module->Offset()), 100.0f, 1e-3f);
        // For direction (1, 0) the finger ends at (840, 960) and the anchor has been pulled to
        // (740, 960), exactly MaxOffset behind it.
        const glm::vec2 anchor = finger - c.direction * 100.0f;
        EXPECT_NEAR(module->DownPosition().x, anchor.x, 1e-3f);
        EXPECT_NEAR(module->DownPosition().y, anchor.y, 1e-3f);
        EXPECT_NEAR(glm::length(module->NormalizedOffset()), 1.0f, 1e-5f);
    } else {
        // The raw offset grows past the limit and the press point stays fixed; only the normalized
        // offset is cut to length 1, still pointing along the drag.
        EXPECT_NEAR(glm::length(module->Offset()), 300.0f, 1e-3f);
        EXPECT_EQ(module->DownPosition(), start);
        EXPECT_NEAR(glm::length(module->NormalizedOffset()), 1.0f, 1e-5f);
        EXPECT_NEAR(module->NormalizedOffset().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(module->NormalizedOffset().y, c.direction.y, 1e-5f);
    }

    // Coming back: the free anchor stays where it was dragged to.
    finger_.move(finger - c.direction * 50.0f);
    // For direction (1, 0) the finger is now at (790, 960): 50 from the free anchor at 740, but
    // 250 from the locked one at 540.
    step();
    if (c.type == ModuleType::Free) {
        EXPECT_NEAR(glm::length(module->Offset()), 50.0f, 1e-3f);
    } else {
        EXPECT_NEAR(glm::length(module->Offset()), 250.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, DragFarAway,
                         ::testing::Values(DragCase{ModuleType::Free, {1.0f, 0.0f}},
                                           DragCase{ModuleType::Free, {-0.6f, 0.8f}},
                                           DragCase{ModuleType::Locked, {1.0f, 0.0f}},
                                           DragCase{ModuleType::Locked, {-0.6f, 0.8f}}));

// The offset of 300 over a limit of 100 gives 3, where the other two types stop at 1.
TEST_F(TouchFixture, PlainModuleNeitherMovesTheAnchorNorCapsTheOffset) {
    InputModule module;
    module.SetMaxOffset(100.0f);
    engine_.scene().create_object("input").add_component<ModuleStepper>(module);
    finger_.press({0, 0});
    step();
    finger_.move({300, 0});
    step();
    EXPECT_EQ(module.DownPosition(), glm::vec2(0, 0));
    EXPECT_EQ(module.NormalizedOffset(), glm::vec2(3.0f, 0.0f));
}

// Without arguments GetNormalizer divides the reference size by the screen: 1080 / 540 and 1920 /
// 960 give (2, 2).
TEST_F(TouchFixture, NormalizersRelateTheScreenToTheReferenceSize) {
    ASSERT_TRUE(input_.set_screen_size({540, 960}));
    EXPECT_EQ(InputNormalizer::GetNormalizer(), glm::vec2(2.0f, 2.0f));
    // Given a size, it divides that size by the screen instead: 270 / 540 and 480 / 960.
    EXPECT_EQ(InputNormalizer::GetNormalizer(270, 480), glm::vec2(0.5f, 0.5f));
    // The single-axis functions work the other way round, screen over reference: 540 / 1080 = 0.5,
    // and with an argument 960 / 480 = 2.
    EXPECT_FLOAT_EQ(InputNormalizer::GetWithNormalizer(), 0.5f);
    EXPECT_FLOAT_EQ(InputNormalizer::GetHeightNormalizer(), 0.5f);
    EXPECT_FLOAT_EQ(InputNormalizer::GetHeightNormalizer(480), 2.0f);

    FreeTouchInputModule module;
    // Stores its result in the module's Normalizer, so it is called again after the screen size
    // changes.
    module.GetNormalizer();
    EXPECT_EQ(module.Normalizer, glm::vec2(2.0f, 2.0f));
    ASSERT_TRUE(input_.set_screen_size({1080, 960}));
    module.GetNormalizer();
    EXPECT_EQ(module.Normalizer, glm::vec2(1.0f, 2.0f));
}

// No stepper is attached and Update is never called: these queries read the pointer input
// directly. On the press frame down and hold are both true; one frame later only hold is.
TEST_F(TouchFixture, ModuleReadsThePointerOfTheCurrentFrame) {
    LockedTouchInputModule module;
    EXPECT_FALSE(module.MouseDown() || module.MouseHold() || module.MouseUp());
    finger_.press({12, 34});
    step();
    EXPECT_TRUE(module.MouseDown());
    EXPECT_TRUE(module.MouseHold());
    EXPECT_FALSE(module.MouseUp());
    EXPECT_EQ(module.MousePosition(), glm::vec2(12, 34));
    step();
    EXPECT_FALSE(module.MouseDown());
    EXPECT_TRUE(module.MouseHold());
}

}  // namespace
