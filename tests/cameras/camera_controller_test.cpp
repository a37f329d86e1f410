// The camera rig in the game scene: the state machine's controller, and the holder back at the
// origin after every level switch, before the new level's intro begins.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/coach_schedule/ShootZone.h"
#include "game/game_flow/CameraController.h"
#include "scene_fixture.h"

namespace camera_test {
namespace {

// Checks the camera rig inside the full game scene: who owns the controller, which view training
// opens on, and where the holder stands when a level begins. Each test calls Start first and then
// reaches the game through its instances. The switch tests push the holder away by hand, ask
// GameManager for another level, run two frames and look at the holder again; a state-change
// subscription lets them read it at the very moment the intro state is announced.
TEST_F(GameSceneTest, TheStateMachineKeepsTheMainCamerasController) {
    Start();
    ASSERT_NE(cv::Camera::main(), nullptr);
    CameraController* onCamera = cv::Camera::main()->object().get_component<CameraController>();
    ASSERT_NE(onCamera, nullptr);
    EXPECT_EQ(StateMachine::Instance->GetCameraController(), onCamera);
    EXPECT_EQ(onCamera->CameraHolder(), &Holder());
    EXPECT_EQ(engine_->scene().find_all<cv::Camera>().size(), 1u) << "one camera in the game";
    EXPECT_EQ(cv::Camera::main()->field_of_view(), 60.0f);
}

// Training opens on the saved sub-zone (sub-zone 0 of zone 0 on a fresh install), not on an
// environment's view: the environments only rotate when asked to.
TEST_F(GameSceneTest, TrainingOpensOnTheSavedSubZonesView) {
    Start();
    ASSERT_EQ(StateName(), "TrainingIntroState");
    // These are fatal checks because front() on an empty vector below would be undefined
    // behaviour.
    ASSERT_FALSE(content_->zones.zones.empty());
    ASSERT_FALSE(content_->zones.zones.front()->m_subZones.empty());
    const DataHolder& view = content_->zones.zones.front()->m_subZones.front()->m_camDataHolder;
    RunPastTheIntrosZoneMove();
    EXPECT_NEAR(glm::distance(Cam().local_position(), view.position), 0.0f, 1e-4f);
    // The absolute value makes q and -q count as equal, since both stand for the same rotation.
    EXPECT_GT(std::abs(glm::dot(Cam().rotation(), cv::quat_from_euler(view.euler))), 0.99999f);
}

// One way of changing level. A null toMatchFirst means the switch starts from the training level
// that Start opens.
struct SwitchCase {
    const char* name;
    std::function<void(GameManager&)> toMatchFirst;  // where the switch starts from
    std::function<void(GameManager&)> doSwitch;
    const char* introState;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

class LevelSwitchTest : public GameSceneTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(LevelSwitchTest, TheHolderIsBackAtTheOriginWhenTheIntroBegins) {
    const SwitchCase& c = GetParam();
    Start();
    GameManager& game = *GameManager::Instance;
    if (c.toMatchFirst) {
        c.toMatchFirst(game);
        // State changes set off by this first switch happen before the subscription below, so they
        // stay out of the recorded list.
        Frames(2);
    }
    // Without this displacement the test would pass even if nothing ever moved the holder back.
    Holder().set_position({3, 4, 5});
    Holder().set_euler_angles({0, 30, 0});

    std::vector<std::string> seen;
    // The callback holds seen by reference, so it is unsubscribed before seen goes out of scope.
    cv::Subscription sub = StateMachine::OnStateChanged.subscribe([&](State* s) {
        const bool atOrigin = Holder().position() == glm::vec3(0.0f) &&
                              std::abs(glm::dot(Holder().rotation(), glm::quat(1, 0, 0, 0))) > 0.999999f;
        seen.push_back(std::string(s ? s->Name() : "none") + (atOrigin ? " at origin" : " elsewhere"));
    });
    c.doSwitch(game);
    Frames(2);
    StateMachine::OnStateChanged.unsubscribe(sub);
    // Comparing the whole list also fails on a second state change within the two frames, not just
    // on a wrong place.
    EXPECT_EQ(seen, (std::vector<std::string>{std::string(c.introState) + " at origin"}));
}

INSTANTIATE_TEST_SUITE_P(
    Switches, LevelSwitchTest,
    ::testing::Values(SwitchCase{"TrainingToMatch", nullptr,
                                 [](GameManager& g) { g.InitializeGameMode(false); }, "MatchIntroState"},
                      SwitchCase{"MatchBackToTraining", [](GameManager& g) { g.InitializeGameMode(false); },
                                 [](GameManager& g) { g.SkipLevel(); }, "TrainingIntroState"},
                      SwitchCase{"RestartTraining", nullptr, [](GameManager& g) { g.RestartLevel(); },
                                 "TrainingIntroState"}),
    [](const auto& p) { return std::string(p.param.name); });

// The same switch as TrainingToMatch, but the holder stays put, which shows that the reset depends
// on the controller being enabled.
TEST_F(GameSceneTest, ADisabledControllerLeavesTheHolder) {
    Start();
    StateMachine::Instance->GetCameraController()->set_enabled(false);
    Holder().set_position({3, 4, 5});
    GameManager::Instance->InitializeGameMode(false);
    Frames(2);
    EXPECT_EQ(Holder().position(), glm::vec3(3, 4, 5));
}

}  // namespace
}  // namespace camera_test
