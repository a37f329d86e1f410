#pragma once
// The league's screens in the running game: the real content and scene with the simulated ad
// network, an in-memory store, the event log in a temporary folder and a hand-driven finger.
// Remote values, the store and the ad block are set before Start(), since the leaderboard, team
// selection and the network read them when they are created.
//
// Buttons are pressed through the UI raycast, as a person would; the win and lose screens are
// shown by calling them as the match finish does.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/game_flow/StateMachine.h"
#include "game/league/LeaderboardCanvasController.h"
#include "game/league/LeaderboardItem.h"
#include "game/league/OpponentTeamManager.h"
#include "game/league/ScrollerController.h"
#include "game/league/TeamSelectionManager.h"
#include "game/league/TeamSelectionUiController.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/FailCanvasController.h"
#include "game/progression/SuccessCanvasController.h"
#include "game/services/RemoteConfigUtility.h"
#include "platform/core/application.h"
#include "platform/json/record.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/support/event_lines.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_folder.h"

namespace league_screens_test {

using Json = nlohmann::json;

// A league of `teams` teams of five: team ids 1, 2, ... and opponent ids from 1.
inline std::string LeagueText(int teams) {
    std::vector<OpponentTeam> list;
    int id = 1;
    for (int t = 0; t < teams; ++t) {
        OpponentTeam team;
        team.teamId = t + 1;
        for (int p = 0; p < OpponentTeamManager::TEAM_SIZE; ++p) team.players.push_back({id++, {50, 50}});
        list.push_back(team);
    }
    return cv::json::write_record(OpponentTeams(std::move(list)));
}

class LeagueScreensTest : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override { ASSERT_TRUE(begin_screen_test(data_.path())); }
    void TearDown() override { end_game_test(); }

    static void SetRemote(RemoteKey key, const std::string& value) {
        cv::sdk::services().remote_config.set(RemoteConfigUtility::GetInstance().GetOrvellKey(key, true),
                                              value);
    }
    static void AdsSettings(const Json& block) { cv::sdk::services().settings.ads = block; }
    void Store(const char* key, int value) { ASSERT_TRUE(store_->set_int(key, value)); }
    int Stored(std::string_view key, int fallback = 0) const { return store_->get_int(key, fallback); }

    void Start() {
        const auto started = start_game({.ad_network = true});
        ASSERT_TRUE(started) << started.error();
        ASSERT_NE(ScrollerController::Instance(), nullptr);
    }
    void Frame() { engine_->frame(kGameFrameDt); }
    void Frames(int n) { run_game_frames(n); }
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kGameFrameDt + 0.5)); }

    // Presses the centre of `button` in one frame and releases it in the next.
    void Tap(const cv::ui::Button& button) { ASSERT_TRUE(tap(button.object())); }

    static ScrollerController& List() { return *ScrollerController::Instance(); }
    static LeaderboardCanvasController& Board() { return *LeaderboardCanvasController::Instance(); }
    static LeaderboardItem& You() { return *Board().PlayerCell; }
    static std::string Text(const cv::ui::Text* text) { return text ? text->text() : "<none>"; }
    static bool Shown(const cv::Component& screen) {
        const auto* canvas = screen.get_component<cv::ui::Canvas>();
        return canvas && canvas->enabled();
    }
    static std::string CellSprite(const LeaderboardItem& item) { return item.CellImage->sprite(); }
    static glm::vec2 Centre(const cv::SceneObject& object) {
        return object.get_component<cv::ui::RectTransform>()->canvas_rect().center();
    }
    PlayerStats& UserStats() const { return *StateMachine::Instance->UserPlayer->PlayerStats(); }

    // The analytics events of that name, in order.
    std::vector<Json> Analytics(const std::string& name) const {
        std::vector<Json> out;
        for (Json& line : test_support::read_json_lines(data_.path() / "events.jsonl")) {
            if (line["service"] == "analytics" && line["name"] == name) out.push_back(std::move(line));
        }
        return out;
    }
    // Every analytics line of a kind ("transaction", "custom", ...), in order.
    std::vector<Json> AnalyticsOfKind(const std::string& kind) const {
        std::vector<Json> out;
        for (Json& line : test_support::read_json_lines(data_.path() / "events.jsonl")) {
            if (line["service"] == "analytics" && line["kind"] == kind) out.push_back(std::move(line));
        }
        return out;
    }

    test_support::TempFolder data_{"league-screens"};
};

}  // namespace league_screens_test
