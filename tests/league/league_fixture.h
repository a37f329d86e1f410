#pragma once
// The league in a test: an in-memory store for the defeat marks, the remote configuration service
// (empty unless a test sets TEAM_DATA), an engine, and the authored league of content/data.
// The manager is made by Start(), so a test sets the store and the remote text first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/LeagueContent.h"
#include "game/league/OpponentTeamManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_folder.h"

namespace league_test {

namespace fs = std::filesystem;

using test_support::TempFolder;
using test_support::write_bytes;

inline fs::path AuthoredLeagueFile() {
    return DefaultContentDir() / "league.json";
}

// A league of `teams` teams of five, ids counting from `firstId`, team ids 1, 2, ...
inline OpponentTeams MakeLeague(int teams, int firstId = 1) {
    std::vector<OpponentTeam> list;
    int id = firstId;
    for (int t = 0; t < teams; ++t) {
        OpponentTeam team;
        team.teamId = t + 1;
        for (int p = 0; p < OpponentTeamManager::TEAM_SIZE; ++p)
            team.players.push_back({id++, {40 + p, 50 + t}});
        list.push_back(team);
    }
    return OpponentTeams(std::move(list));
}

// The league alone on a bare engine, without the game scene.
class LeagueTest : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override {
        begin_game_test();
        auto league = LoadLeagueContent(AuthoredLeagueFile());
        ASSERT_TRUE(league) << league.error();
        league_ = std::move(league).value();
        make_game_engine(test_support::kBareEngine);
    }

    void TearDown() override { end_game_test(); }

    // The manager over the authored league, woken at once.
    OpponentTeamManager& Start() {
        // Inactive until the assets are in place: a component on an active object wakes at once.
        cv::SceneObject& object = engine_->scene().create_object("OpponentTeamManager");
        object.set_active(false);
        auto& manager = object.add_component<OpponentTeamManager>();
        manager.m_opponentTeamsData = league_.teams.get();
        manager.m_opponentVisualsData = league_.visuals.get();
        object.set_active(true);
        return manager;
    }

    void SetRemote(const std::string& key, const std::string& value) {
        cv::sdk::services().remote_config.set(key, value);
    }
    void Defeat(int id) { ASSERT_TRUE(store_->set_int("Defeated_OpponentId_" + std::to_string(id), 1)); }
    const OpponentTeams& BuiltIn() const { return league_.teams->OpponentTeams; }

    LeagueContent league_;
};

}  // namespace league_test
