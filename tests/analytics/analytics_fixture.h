#pragma once
// The outside services in a test: an in-memory store, the stand-ins writing events.jsonl into a
// temporary folder with the engine's clock, and either hand-placed components (the start-up, a
// game manager over two empty levels, the league) or the authored game scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/LeagueContent.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/Level.h"
#include "game/game_flow/LevelList.h"
#include "game/league/OpponentTeamManager.h"
#include "game/services/App.h"
#include "game/services/GameConstants.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "tests/support/event_lines.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_folder.h"

namespace analytics_test {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline constexpr double kFrameDt = 1.0 / 60.0;

using test_support::read_bytes;
using test_support::TempFolder;

// "service kind name" of each line, to compare sequences at a glance.
inline std::vector<std::string> Calls(const std::vector<Json>& events) {
    std::vector<std::string> out;
    for (const Json& e : events)
        out.push_back(e["service"].get<std::string>() + " " + e["kind"].get<std::string>() + " " +
                      e["name"].get<std::string>());
    return out;
}

class ServicesTest : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override {
        begin_game_test();
        ASSERT_TRUE(open_fresh_event_log(data_.path()));
        make_game_engine(test_support::kBareEngine);
    }

    void TearDown() override { end_game_test(); }

    // Made inactive, so a test can still set its fields; Wake() activates it.
    template <typename T>
    T& Place(const std::string& name) {
        cv::SceneObject& object = engine_->scene().create_object(name);
        object.set_active(false);
        return object.add_component<T>();
    }
    static void Wake(cv::Component& c) { c.object().set_active(true); }

    App& AddApp() {
        App& app = Place<App>("App");
        Wake(app);
        return app;
    }
    GameManager& AddGameManager() {
        GameManager& manager = Place<GameManager>("GameManager");
        levels_.levels = {&training_, &match_};
        manager.levelList = &levels_;
        Wake(manager);
        return manager;
    }
    OpponentTeamManager& AddLeague() {
        auto league = LoadLeagueContent(DefaultContentDir() / "league.json");
        EXPECT_TRUE(league) << league.error();
        league_ = std::move(league).value();
        OpponentTeamManager& manager = Place<OpponentTeamManager>("OpponentTeamManager");
        manager.m_opponentTeamsData = league_.teams.get();
        manager.m_opponentVisualsData = league_.visuals.get();
        Wake(manager);
        return manager;
    }
    // The authored game scene, as the game runs it.
    void AddGameScene() {
        const auto loaded = load_game_content();
        ASSERT_TRUE(loaded) << loaded.error();
        spawn_game_scene();
    }

    void Frame() { engine_->frame(kFrameDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    std::vector<Json> Events() const { return test_support::read_json_lines(data_.path() / "events.jsonl"); }
    std::vector<Json> EventsOf(const std::string& service) const {
        std::vector<Json> out;
        for (const Json& e : Events()) {
            if (e["service"] == service) out.push_back(e);
        }
        return out;
    }
    // The one line of a service and kind; fails the test when there is not exactly one.
    Json OnlyEvent(const std::string& service, const std::string& kind) const {
        std::vector<Json> found;
        for (const Json& e : EventsOf(service)) {
            if (e["kind"] == kind) found.push_back(e);
        }
        EXPECT_EQ(found.size(), 1u) << service << " " << kind;
        return found.empty() ? Json{} : found.front();
    }

    TempFolder data_{"analytics"};
    LeagueContent league_;
    Level training_, match_;
    LevelList levels_;
};

}  // namespace analytics_test
