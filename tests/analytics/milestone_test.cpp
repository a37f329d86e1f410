// The level events forwarded to analytics and the attribution milestones of levels 10 to 50.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics_fixture.h"

namespace analytics_test {
namespace {

// Each test sets up the state it needs, raises level events through the GameManager, and reads
// them back with the two helpers below. One helper covers the attribution side and the other the
// analytics side, so a test can show that one service got a completion and the other did not.
class Milestones : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Tokens are keyed by the level as decimal text, so level 20 has the key "20" and the
        // token "tok20".
        for (const int level : {10, 20, 30, 40, 50})
            cv::sdk::services().settings.attribution_milestone_tokens[std::to_string(level)] =
                "tok" + std::to_string(level);
    }

    // Attribution events as "name level".
    std::vector<std::string> Attributed() const {
        std::vector<std::string> out;
        // The service also records its own start, so only lines of kind "event" are kept. dump()
        // gives the level as JSON text: the number 10 becomes 10, while a string would keep its
        // quotes and fail the comparison.
        for (const Json& e : EventsOf("attribution")) {
            if (e["kind"] == "event") out.push_back(e["name"].get<std::string>() + " " + e["level"].dump());
        }
        return out;
    }
    // Completed levels as sent to analytics.
    std::vector<int> Completed() const {
        std::vector<int> out;
        for (const Json& e : EventsOf("analytics")) {
            if (e["kind"] == "level" && e["name"] == "completed") out.push_back(e["level"].get<int>());
        }
        return out;
    }
};

TEST_F(Milestones, CompletingLevelNineSendsTheLevelTenMilestoneAndTheNextSendsNone) {
    AddApp();
    GameManager& manager = AddGameManager();
    Frame();
    // The stored value is one below the level the manager reports, so 8 here means level 9.
    ASSERT_TRUE(store_->set_int("level", 8));
    ASSERT_EQ(manager.GetLevel(), 9);

    manager.LevelCompleted();
    EXPECT_EQ(Completed(), (std::vector<int>{10})) << "the number current when the event is raised";
    EXPECT_EQ(Attributed(), (std::vector<std::string>{"milestone_10 10"}));
    // Only the last two events are compared, which leaves out whatever startup wrote and pins the
    // order: analytics first, then attribution.
    const auto events = Events();
    EXPECT_EQ(Calls(std::vector<Json>(events.end() - 2, events.end())),
              (std::vector<std::string>{"analytics level completed", "attribution event milestone_10"}));

    manager.LevelCompleted();
    EXPECT_EQ(Completed(), (std::vector<int>{10, 11}));
    EXPECT_EQ(Attributed(), (std::vector<std::string>{"milestone_10 10"}));
}

TEST_F(Milestones, OnlyTheFiveMilestoneLevelsAreAttributed) {
    AddApp();
    GameManager& manager = AddGameManager();
    Frame();
    // Sixty completions run well past level 50, so a milestone wrongly raised at 60 would show up
    // as a sixth entry.
    for (int i = 0; i < 60; ++i) manager.LevelCompleted();
    EXPECT_EQ(Completed().size(), 60u);
    EXPECT_EQ(Attributed(), (std::vector<std::string>{"milestone_10 10", "milestone_20 20", "milestone_30 30",
                                                      "milestone_40 40", "milestone_50 50"}));
    // Starting and failing levels never attributes anything.
    ASSERT_TRUE(store_->set_int("level", 9));
    // The stored 9 makes the current level 10, itself a milestone, so only the kind of event can
    // keep these two calls from attributing.
    manager.LevelStarted();
    manager.LevelFailed();
    EXPECT_EQ(Attributed().size(), 5u);
}

TEST_F(Milestones, AMilestoneWithoutATokenIsDroppedWithAWarning) {
    cv::sdk::services().settings.attribution_milestone_tokens.erase("20");
    AddApp();
    GameManager& manager = AddGameManager();
    Frame();
    // Stored 18 is level 19, and completing it raises the event with level 20, the one whose token
    // was erased. Analytics still receives it.
    ASSERT_TRUE(store_->set_int("level", 18));
    cv::log::Capture log;
    manager.LevelCompleted();
    EXPECT_EQ(Completed(), (std::vector<int>{20}));
    EXPECT_TRUE(Attributed().empty());
    EXPECT_TRUE(log.contains("milestone_20 has no token", cv::log::Level::Warning));
}

TEST_F(Milestones, NothingIsSentWhileTheAppIsDisabled) {
    App& app = AddApp();
    GameManager& manager = AddGameManager();
    Frame();
    ASSERT_TRUE(store_->set_int("level", 8));
    // Disabled only after a frame has run, so the empty lists below come from the disabled app and
    // not from a service that had yet to start.
    app.set_enabled(false);
    manager.LevelCompleted();
    EXPECT_TRUE(Completed().empty());
    EXPECT_TRUE(Attributed().empty());
    EXPECT_EQ(manager.GetLevel(), 10) << "the game itself went on";
}

TEST_F(Milestones, ACompletionBeforeTheAttributionServiceStartedIsNotTracked) {
    // The app has not had its first frame, so the attribution service is not started yet.
    AddApp();
    GameManager& manager = AddGameManager();
    ASSERT_TRUE(store_->set_int("level", 8));
    cv::log::Capture log;
    manager.LevelCompleted();
    // Analytics does not wait for the attribution service, so the same completion is recorded here
    // and only its milestone is lost.
    EXPECT_EQ(Completed(), (std::vector<int>{10}));
    EXPECT_TRUE(Attributed().empty());
    EXPECT_TRUE(log.contains("before the service started", cv::log::Level::Warning));
}

}  // namespace
}  // namespace analytics_test
