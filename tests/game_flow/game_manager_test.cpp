// The game manager: the saved level number, level switches and the spawned level root.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game_flow/Court.h"
#include "game/game_flow/Level.h"
#include "game/game_flow/LevelList.h"
#include "game/game_flow/LevelManager.h"
#include "game/game_flow/Spawner.h"
#include "game/services/App.h"
#include "game_flow_fixture.h"
#include "platform/core/material.h"
#include "platform/core/renderer.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace flow_test {
namespace {

// Checks the game manager's two jobs: keeping the level number in the store and swapping the level
// root. The store holds a zero-based index, and the shown level is that index plus one. A switch
// replaces the root at once, but the court is placed only when the new root starts in the next
// frame, and the court then sets the intro state; so a frame is run between a switch and the
// checks on courts and states. Some tests change the store or a level asset before the first
// frame, which SetUp leaves to them.
constexpr const char* kLevelKey = "level";

class LevelProgressTest : public GameFlowTest {
protected:
    // Tells an index that was never saved from a saved 0; get_int alone would give 0 for both.
    std::optional<int> Stored() const {
        if (!store_->has_key(kLevelKey)) return std::nullopt;
        return store_->get_int(kLevelKey, 0);
    }
    // Takes the index, not the shown level: SaveIndex(6) means level 7. A failed write ends only
    // this helper, not the calling test, though it still marks the test failed.
    void SaveIndex(int index) { ASSERT_TRUE(store_->set_int(kLevelKey, index)); }

    // The level roots, courts and spawners alive and active in the scene.
    std::size_t LevelRoots() const { return engine_->scene().find_all<LevelManager>().size(); }
    std::size_t Courts() const { return engine_->scene().find_all<Court>().size(); }
    std::size_t Spawners() const { return engine_->scene().find_all<Spawner>().size(); }
};

TEST_F(LevelProgressTest, FirstLaunchIsLevelOne) {
    Frame();
    EXPECT_EQ(Manager().GetLevelIndex(), 0);
    EXPECT_EQ(Manager().GetSavedLevel(), 0);
    EXPECT_EQ(Manager().GetLevel(), 1);
    EXPECT_EQ(Manager().GetLevelString(), "1");
    EXPECT_FALSE(Stored().has_value()) << "reading the level number stores nothing";
}

struct CompletionCase {
    const char* name;
    std::optional<int> startIndex;  // none: first launch
    int expectedFirstIndex;         // stored after the first completion
};

class LevelCompletionTest : public LevelProgressTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(LevelCompletionTest, EachCompletionRaisesTheIndexByOneBeforeSubscribersRun) {
    const CompletionCase& c = GetParam();
    if (c.startIndex) SaveIndex(*c.startIndex);
    Frame();

    std::vector<int> seenLevels;
    std::vector<std::optional<int>> seenStored;
    // Level and store are read inside the callback, since the order matters: a subscriber must
    // already find the new number saved.
    auto completed = BraskGameManager::OnLevelComplete.listen([&] {
        seenLevels.push_back(Manager().GetLevel());
        seenStored.push_back(Stored());
    });
    for (int i = 0; i < 3; ++i) {
        Manager().LevelCompleted();
        EXPECT_EQ(Stored(), c.expectedFirstIndex + i) << "after completion " << i + 1;
    }
    const int first = c.expectedFirstIndex;
    // Starting from a saved 6, the stored values are 7, 8 and 9 and the subscribers see levels 8,
    // 9 and 10. On first launch the missing index counts as 0, so the first completion stores 1.
    EXPECT_EQ(seenLevels, (std::vector<int>{first + 1, first + 2, first + 3}));
    EXPECT_EQ(seenStored, (std::vector<std::optional<int>>{first, first + 1, first + 2}));
    EXPECT_EQ(Manager().GetLevelString(), std::to_string(first + 3));
}

INSTANTIATE_TEST_SUITE_P(Starts, LevelCompletionTest,
                         ::testing::Values(CompletionCase{"FirstLaunch", std::nullopt, 1},
                                           CompletionCase{"SavedSix", 6, 7},
                                           CompletionCase{"BelowZeroAfterPrevious", -1, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// Level navigation: each returns to the training level; only some change the number.
struct NavigationCase {
    const char* name;
    std::optional<int> startIndex;
    std::function<void(GameManager&)> call;
    std::optional<int> expectedStored;  // none: nothing stored
    int expectedLevel;
    const char* expectedString;
};

class LevelNavigationTest : public LevelProgressTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(LevelNavigationTest, ReturnsToTrainingWithTheExpectedNumber) {
    const NavigationCase& c = GetParam();
    if (c.startIndex) SaveIndex(*c.startIndex);
    // From the match level, as the result screens do.
    Frame();
    // Goes to the match level first, so that ending up in training is a real switch and not the
    // state the scene started in.
    Manager().InitializeGameMode(false);
    Frame();
    ASSERT_EQ(StateName(), "MatchIntroState");

    c.call(Manager());
    // The number is checked before any frame runs: it changes inside the call, while the new
    // level's state needs the frame below.
    EXPECT_EQ(Stored(), c.expectedStored);
    EXPECT_EQ(Manager().GetLevelIndex(), c.expectedLevel - 1);
    EXPECT_EQ(Manager().GetLevel(), c.expectedLevel);
    EXPECT_EQ(Manager().GetLevelString(), c.expectedString);

    Frame();
    EXPECT_EQ(Manager().GetCurrentLevel(), content_->levelList.Item(0));
    EXPECT_EQ(StateName(), "TrainingIntroState");
    EXPECT_EQ(LevelRoots(), 1u);
    EXPECT_EQ(Courts(), 1u);
}

// JumpToLevel takes the shown level and stores one less, so 5 is stored as 4. SkipLevel and
// RestartLevel leave the number alone: a saved 4 stays, and on first launch the key stays absent.
INSTANTIATE_TEST_SUITE_P(
    Calls, LevelNavigationTest,
    ::testing::Values(
        NavigationCase{"SkipKeepsTheNumber", 4, [](GameManager& m) { m.SkipLevel(); }, 4, 5, "5"},
        NavigationCase{"RestartKeepsTheNumber", 4, [](GameManager& m) { m.RestartLevel(); }, 4, 5, "5"},
        NavigationCase{"SkipOnFirstLaunchStoresNothing", std::nullopt, [](GameManager& m) { m.SkipLevel(); },
                       std::nullopt, 1, "1"},
        NavigationCase{"JumpToFiveStoresFour", std::nullopt, [](GameManager& m) { m.JumpToLevel(5); }, 4, 5,
                       "5"},
        NavigationCase{"JumpDownToOne", 7, [](GameManager& m) { m.JumpToLevel(1); }, 0, 1, "1"},
        NavigationCase{"PreviousAtZeroGoesBelowZero", std::nullopt, [](GameManager& m) { m.PreviousLevel(); },
                       -1, 0, "0"},
        NavigationCase{"PreviousFromThree", 3, [](GameManager& m) { m.PreviousLevel(); }, 2, 3, "3"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelProgressTest, PreviousLevelHasNoLowerBound) {
    Frame();
    // The missing index counts as 0 and goes to -1, -2, -3; the shown level is then -3 + 1 = -2.
    for (int i = 1; i <= 3; ++i) Manager().PreviousLevel();
    EXPECT_EQ(Stored(), -3);
    EXPECT_EQ(Manager().GetLevel(), -2);
}

// Saving inside the development editor with ShouldSaveProgress off, and the flag elsewhere.
struct SaveSwitchCase {
    const char* name;
    cv::Platform platform;
    bool shouldSave;
    bool complete;  // LevelCompleted(); otherwise JumpToLevel(5)
    int expectedStored;
    // Whether the log must tell that saving is off; expected only when the save is really held
    // back.
    bool expectLine;
};

class SaveSwitchTest : public LevelProgressTest, public ::testing::WithParamInterface<SaveSwitchCase> {};

TEST_P(SaveSwitchTest, StoresOnlyWhenAllowed) {
    const SaveSwitchCase& c = GetParam();
    SaveIndex(2);
    Frame();
    cv::application().platform = c.platform;
    Manager().ShouldSaveProgress = c.shouldSave;

    int raised = 0;
    auto completed = BraskGameManager::OnLevelComplete.listen([&] { ++raised; });
    // Opened after the start, so the line and the error count come from the steps below alone.
    cv::log::Capture log;
    if (c.complete) {
        Manager().LevelCompleted();
        EXPECT_EQ(raised, 1) << "the event is raised whether or not the number is saved";
    } else {
        Manager().JumpToLevel(5);
        Frame();
        EXPECT_EQ(StateName(), "TrainingIntroState") << "the jump still returns to training";
    }
    EXPECT_EQ(Stored(), c.expectedStored);
    EXPECT_EQ(log.contains("ShouldSaveProgress is false. Saving is disabled.", cv::log::Level::Info),
              c.expectLine);
    EXPECT_EQ(log.count(cv::log::Level::Error), 0u);
}

// Only the editor with the flag off holds the save back, and the index stays 2. On Android and iOS
// the flag has no effect: completing gives 3, and jumping to level 5 gives 4.
INSTANTIATE_TEST_SUITE_P(
    Platforms, SaveSwitchTest,
    ::testing::Values(SaveSwitchCase{"EditorOffCompletes", cv::Platform::Editor, false, true, 2, true},
                      SaveSwitchCase{"EditorOffJumps", cv::Platform::Editor, false, false, 2, true},
                      SaveSwitchCase{"EditorOnCompletes", cv::Platform::Editor, true, true, 3, false},
                      SaveSwitchCase{"AndroidOffCompletes", cv::Platform::Android, false, true, 3, false},
                      SaveSwitchCase{"IosOffJumps", cv::Platform::IOS, false, false, 4, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Level switches: whatever the sequence, one level root with one court, in the last level's intro.
struct SwitchCase {
    const char* name;
    std::vector<bool> modes;  // InitializeGameMode arguments, after the start in training
    bool frameBetween;        // run a frame after each switch, or switch again before the court starts
};

class LevelSwitchTest : public LevelProgressTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(LevelSwitchTest, LeavesOneLevelRootInTheLastLevelsIntro) {
    const SwitchCase& c = GetParam();
    Frame();
    ASSERT_EQ(LevelRoots(), 1u);
    // Taken from the first level as the yardstick: after the switches the count has to be the
    // same, or an old level's spawners were left behind.
    const std::size_t spawnersPerLevel = Spawners();

    for (bool training : c.modes) {
        cv::SceneObject* before = Manager().GetCurrentScene();
        Manager().InitializeGameMode(training);
        EXPECT_NE(Manager().GetCurrentScene(), before) << "a new copy of the level root";
        // Checked without a frame in between, so the old root may not wait for the end of a frame
        // to leave the scene's lookups.
        EXPECT_EQ(LevelRoots(), 1u) << "the old root is gone at once";
        if (c.frameBetween) Frame();
    }
    // Needed when the switches ran without frames between them: the last root has to start before
    // there is a court and an intro state.
    Frame();

    const bool training = c.modes.back();
    EXPECT_EQ(Manager().GetCurrentLevel(), content_->levelList.Item(training ? 0 : 1));
    EXPECT_EQ(StateName(), training ? "TrainingIntroState" : "MatchIntroState");
    EXPECT_EQ(LevelRoots(), 1u);
    EXPECT_EQ(Courts(), 1u);
    EXPECT_EQ(Spawners(), spawnersPerLevel);

    // The one root is the manager's current scene, a child of the manager, and the registered one.
    cv::SceneObject* root = Manager().GetCurrentScene();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->parent(), &Manager().object());
    ASSERT_NE(LevelManager::Instance, nullptr);
    EXPECT_EQ(&LevelManager::Instance->object(), root);
    ASSERT_NE(LevelManager::Instance->Court, nullptr);
    EXPECT_TRUE(LevelManager::Instance->Court->object().is_descendant_of(*root));
    std::size_t rootsUnderManager = 0;
    for (std::size_t i = 0; i < Manager().object().child_count(); ++i) {
        const cv::SceneObject& child = Manager().object().child(i);
        if (!child.destroyed() && child.get_component<LevelManager>()) ++rootsUnderManager;
    }
    EXPECT_EQ(rootsUnderManager, 1u);
}

// With frameBetween false the next switch comes before the new root has started, so that root must
// go without ever leaving a court or setting a state.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LevelSwitchTest,
    ::testing::Values(SwitchCase{"MatchThenTraining", {false, true}, true},
                      SwitchCase{"MatchThenTrainingInOneFrame", {false, true}, false},
                      SwitchCase{"MatchOnly", {false}, true}, SwitchCase{"TrainingAgain", {true}, true},
                      SwitchCase{"BackAndForth", {false, true, false, true, false}, true},
                      SwitchCase{"BackAndForthInOneFrame", {false, true, false}, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The assembly of a spawned level, in the order the engine starts its components.
TEST_F(LevelProgressTest, LevelRootLoadsOnceItStartsAndTheCourtSetsTheIntro) {
    int loaded = 0;
    std::string stateWhenLoaded;
    // Listens before the first frame, because SetUp has spawned the root but not started it; any
    // later, the first load would be missed.
    auto onLoaded = GameManager::OnLevelLoaded.listen([&] {
        ++loaded;
        stateWhenLoaded = StateName();
    });
    ASSERT_NE(LevelManager::Instance, nullptr) << "the root registers when it is created";
    EXPECT_NE(LevelManager::Instance->PlayerSpawner, nullptr);
    EXPECT_NE(LevelManager::Instance->CourtSpawner, nullptr);
    EXPECT_EQ(LevelManager::Instance->Court, nullptr) << "nothing is placed before the root starts";
    EXPECT_EQ(Courts(), 0u);
    EXPECT_EQ(StateName(), "none");

    Frame();
    EXPECT_EQ(loaded, 1);
    // The root's start raises the load, the spawners answer it by placing the pieces, and the
    // court sets the intro when it starts in turn. A listener to the load therefore still finds no
    // state.
    EXPECT_EQ(stateWhenLoaded, "none") << "the court sets the state after the level has loaded";
    EXPECT_EQ(Courts(), 1u);
    EXPECT_EQ(StateName(), "TrainingIntroState");

    Frames(5);
    EXPECT_EQ(loaded, 1) << "a level loads once";
    Manager().RestartLevel();
    Frame();
    EXPECT_EQ(loaded, 2);
    // The new root's load is raised through the same static event, so an old spawner still
    // listening would place a second court.
    EXPECT_EQ(Courts(), 1u) << "the old spawners no longer answer the load";
}

TEST_F(LevelProgressTest, PiecesArePlacedInTheWorldAndScaledLocally) {
    // The asset is changed before the first frame, because the pieces are placed from it when the
    // root starts.
    Level& training = *content_->levelList.Item(0);
    training.courtDataHolder.position = {1.0f, 0.5f, 2.0f};
    training.courtDataHolder.euler = {0.0f, 90.0f, 0.0f};
    training.courtDataHolder.scale = {2.0f, 3.0f, 4.0f};
    training.readableDataHolders.push_back(DataHolder{});  // no template: places nothing
    cv::SceneObject& root = *Manager().GetCurrentScene();
    // A scaled root tells world placement from local: a local position of (1, 0.5, 2) would end up
    // at (2, 1, 4) in the world, whereas the court must stand at the values as given.
    root.transform().set_local_scale({2.0f, 2.0f, 2.0f});
    const std::size_t childrenBefore = root.child_count();

    Frame();
    ASSERT_NE(LevelManager::Instance->Court, nullptr);
    const cv::Transform& court = LevelManager::Instance->Court->transform();
    EXPECT_EQ(court.object().parent(), &root) << "pieces go under the level root";
    // The user's player, the opponent's player and the court; the empty holder places nothing.
    EXPECT_EQ(root.child_count(), childrenBefore + 3);

    const glm::vec3 position = court.position();
    EXPECT_NEAR(position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(position.y, 0.5f, 1e-5f);
    EXPECT_NEAR(position.z, 2.0f, 1e-5f);
    const glm::vec3 forward = court.forward();  // +z turned 90 degrees about y
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    // The holder's scale is set as the local one, so under the root's 2 the world scale becomes
    // (4, 6, 8).
    EXPECT_EQ(court.local_scale(), glm::vec3(2.0f, 3.0f, 4.0f));
    const glm::vec3 lossy = court.lossy_scale();
    EXPECT_NEAR(lossy.x, 4.0f, 1e-4f) << "the scaled parent scales it further";
    EXPECT_NEAR(lossy.y, 6.0f, 1e-4f);
    EXPECT_NEAR(lossy.z, 8.0f, 1e-4f);
}

// A game manager alone in a scene: nobody listens to its level events.
TEST(LevelEventsWithoutSubscribers, RaisingDoesNothingAndLaterSubscribersSeeOnlyLaterRaises) {
    TempFolder data("flow-alone");
    auto store = cv::Store::open_in_memory();
    cv::Store::set_current(store.get());
    cv::sdk::services().reset();
    ASSERT_TRUE(cv::sdk::services().event_log.open(data.path()));
    {
        // Declared before the engine, so they are destroyed after it: the manager is given a plain
        // pointer to the list.
        Level training, match;
        LevelList levels;
        levels.levels = {&training, &match};
        cv::Engine engine;
        cv::SceneObject& object = engine.scene().create_object("GameManager");
        // Inactive until levelList is set, so the manager does not wake without its levels.
        object.set_active(false);
        GameManager& manager = object.add_component<GameManager>();
        manager.levelList = &levels;
        object.set_active(true);
        engine.frame(kFrameDt);

        // States the premise: without these checks, the silence below could not be put down to
        // having no listeners.
        ASSERT_TRUE(BraskGameManager::OnLevelStart.empty());
        ASSERT_TRUE(BraskGameManager::OnLevelFail.empty());
        ASSERT_TRUE(BraskGameManager::OnLevelComplete.empty());
        cv::log::Capture log;
        manager.LevelStarted();
        manager.LevelFailed();
        // LevelComplete only raises the event; LevelCompleted, below, also saves the raised index.
        manager.LevelComplete();
        EXPECT_FALSE(store->has_key(kLevelKey)) << "raising the event alone saves nothing";
        manager.LevelCompleted();
        EXPECT_EQ(store->get_int(kLevelKey, 0), 1) << "the save still happens";
        EXPECT_EQ(log.count(cv::log::Level::Error), 0u);
        // The scene has no App to forward the events, so the log stays empty.
        EXPECT_EQ(cv::sdk::services().event_log.lines_written(), 0);

        int heard = 0;
        auto late = BraskGameManager::OnLevelStart.listen([&] { ++heard; });
        EXPECT_EQ(heard, 0) << "earlier raises are not kept for later subscribers";
        manager.LevelStarted();
        EXPECT_EQ(heard, 1);
    }
    // Done after the engine's scope has closed, so nothing in the scene shuts down against a
    // cleared store.
    cv::sdk::services().reset();
    cv::Store::set_current(nullptr);
}

}  // namespace
}  // namespace flow_test

namespace flow_test {
namespace {

TEST_F(LevelProgressTest, TheCourtMaterialIsTheFirstSlotOfTheFloorsRenderer) {
    // The court is placed only once the root has started, so a frame comes first.
    Frame();
    ASSERT_NE(LevelManager::Instance, nullptr);
    Court* court = LevelManager::Instance->Court;
    ASSERT_NE(court, nullptr);
    ASSERT_NE(court->m_courtRenderer, nullptr) << "the template points the court at its floor";
    auto surface = cv::Material::create("TeamCourt");
    court->SetCourtMaterial(surface);
    EXPECT_EQ(court->m_courtRenderer->material(0), surface);
    court->SetCourtMaterial(nullptr);  // nothing to put on: the surface stays
    EXPECT_EQ(court->m_courtRenderer->material(0), surface);
}

}  // namespace
}  // namespace flow_test
