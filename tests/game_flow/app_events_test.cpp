// The start-up component's forwarding of the three level events to analytics (events.jsonl).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/App.h"
#include "game_flow_fixture.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace flow_test {
namespace {

using Lines = std::vector<std::string>;

// Runs the game scene, raises level events on the manager and reads the event log to see what the
// App component forwarded. Each line carries the level number the manager holds when the event is
// raised, and nothing is forwarded while the App is disabled. The last test has no game scene,
// only an App without a game manager.
class AppEventsTest : public GameFlowTest {
protected:
    // Also called while the App is disabled, so the lookup has to find disabled components too.
    App& TheApp() const { return *engine_->scene().find_first<App>(); }
};

TEST_F(AppEventsTest, LevelEventsCarryTheNumberCurrentWhenRaised) {
    ASSERT_TRUE(store_->set_int("level", 8));
    StartTraining();
    const auto events = Events();
    ASSERT_EQ(LevelEvents(events), (Lines{"started 9"}));
    // The engine sums float frame steps: equal to a few millionths.
    const nlohmann::json started = FirstLevelEvent(events);
    EXPECT_NEAR(started["time"].get<double>(), static_cast<double>(kFirstHoldReportFrame) * kFrameDt, 1e-6)
        << "sent in the frame of the first hold";
    EXPECT_EQ(started["parameters"], nlohmann::json::object());

    // The coach schedule's move to a new zone: complete, then start, of the advanced level.
    Manager().LevelCompleted();
    // LevelCompleted raised the stored index from 8 to 9 before its own event, so it and the two
    // after it carry 10.
    Manager().LevelStarted();
    Manager().LevelFailed();
    EXPECT_EQ(LevelEvents(Events()), (Lines{"started 9", "completed 10", "started 10", "failed 10"}));
}

TEST_F(AppEventsTest, NothingIsForwardedWhileTheAppIsDisabled) {
    StartTraining();
    ASSERT_EQ(LevelEvents(Events()), (Lines{"started 1"}));

    TheApp().set_enabled(false);
    Manager().LevelCompleted();
    Manager().LevelStarted();
    Manager().LevelFailed();
    Frames(5);
    EXPECT_EQ(LevelEvents(Events()), (Lines{"started 1"}));
    EXPECT_EQ(store_->get_int("level", 0), 1) << "the game itself went on";

    TheApp().set_enabled(true);
    // The second completion: the index goes from 1 to 2, hence level 3. The event missed while
    // disabled is not sent afterwards.
    Manager().LevelCompleted();
    EXPECT_EQ(LevelEvents(Events()), (Lines{"started 1", "completed 3"}))
        << "forwarding resumes when enabled";
}

TEST(AppWithoutGameManager, LevelEventsSendNothing) {
    TempFolder data("flow-app");
    auto store = cv::Store::open_in_memory();
    cv::Store::set_current(store.get());
    cv::sdk::services().reset();
    ASSERT_TRUE(cv::sdk::services().event_log.open(data.path()));
    {
        // In a scope of its own, so the engine and its App are gone before the listener check and
        // before the services and store are reset.
        cv::Engine engine;
        engine.scene().create_object("App").add_component<App>();
        engine.frame(kFrameDt);
        ASSERT_FALSE(BraskGameManager::OnLevelStart.empty()) << "the app listens once enabled";
        BraskGameManager::OnLevelStart.raise();
        BraskGameManager::OnLevelFail.raise();
        BraskGameManager::OnLevelComplete.raise();
        EXPECT_TRUE(LevelEvents(read_json_lines(cv::sdk::services().event_log.path())).empty());
    }
    EXPECT_TRUE(BraskGameManager::OnLevelStart.empty()) << "a destroyed app stops listening";
    cv::sdk::services().reset();
    cv::Store::set_current(nullptr);
}

}  // namespace
}  // namespace flow_test
