#pragma once
// The game running in a test with the real content and the simulated ad network: an in-memory
// store, the event log in a temporary folder, a hand-driven finger, physics, tweens and silent
// audio. Remote values and the ad block are set before Start(), since the tracks read their lists
// and the network its behaviour when they are created.
//
// Helpers press the track buttons through the UI raycast, as a person would.
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "content/GameContent.h"
#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/OpponentTeamManager.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/players/UserStatSetter.h"
#include "game/progression/AccuracyUpgrader.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/IncomeUpgrader.h"
#include "game/progression/PropHolder.h"
#include "game/progression/StaminaUpgrader.h"
#include "game/progression/UpgradeCanvasController.h"
#include "game/services/AdManager.h"
#include "game/services/DeviceHaptics.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/pointer_source.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/support/event_lines.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_folder.h"

namespace upgrade_test {

using Json = nlohmann::ordered_json;
using test_support::TempFolder;

inline constexpr double kFrameDt = 1.0 / 60.0;

// A track's value label text.
template <typename Track>
std::string ValueText(const Track& track) {
    return track.PropHolder && track.PropHolder->GetPropTMP() ? track.PropHolder->GetPropTMP()->text() : "";
}
template <typename Track>
std::string PriceText(const Track& track) {
    return track.m_moneyField ? track.m_moneyField->text() : "";
}
template <typename Track>
std::string Sprite(const Track& track) {
    const auto* image = track.m_upgradeButton
                            ? track.m_upgradeButton->object().template get_component<cv::ui::Image>()
                            : nullptr;
    return image ? image->sprite() : "";
}

class UpgradeTest : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override { ASSERT_TRUE(begin_screen_test(data_.path())); }

    void TearDown() override { end_game_test(); }

    // A remote value as published for this build.
    static void SetRemote(RemoteKey key, const std::string& value, bool versioned = true) {
        cv::sdk::services().remote_config.set(RemoteConfigUtility::GetInstance().GetOrvellKey(key, versioned),
                                              value);
    }
    static void AdsSettings(const Json& block) { cv::sdk::services().settings.ads = block; }

    void Start() {
        const auto started = start_game({.ad_network = true});
        ASSERT_TRUE(started) << started.error();
        ASSERT_NE(StateMachine::Instance, nullptr);
        ASSERT_NE(StateMachine::Instance->UserPlayer, nullptr);
        ASSERT_NE(Stamina(), nullptr);
        ASSERT_NE(Income(), nullptr);
        ASSERT_NE(Accuracy(), nullptr);
    }

    // Through the intro (one hold on the court after its wait), then the upgrade screen's fade.
    void StartTraining() {
        start_training();
        ASSERT_EQ(Machine().CurrentState(), Machine().TrainingState);
        Frames(30);
    }

    void Frame() { engine_->frame(kFrameDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    StateMachine& Machine() const { return *StateMachine::Instance; }
    PlayerStats& UserStats() const { return *Machine().UserPlayer->PlayerStats(); }
    static StaminaUpgrader* Stamina() { return Find<StaminaUpgrader>(); }
    static IncomeUpgrader* Income() { return Find<IncomeUpgrader>(); }
    static AccuracyUpgrader* Accuracy() { return Find<AccuracyUpgrader>(); }
    template <typename T>
    static T* Find() {
        return cv::Engine::current().scene().find_first<T>();
    }

    // Sets the balance through the money store, as a basket or a reward would.
    static void SetMoney(int amount) {
        CurrencyManager::Instance()->UpdateMoneyAmount(amount - CurrencyManager::GetMoneyAmount(),
                                                       SourceType::test, true);
    }

    // A tap on the centre of `button`: pressed in one frame, released in the next.
    void Tap(const cv::ui::Button& button) { ASSERT_TRUE(tap(button.object())); }
    template <typename Track>
    void TapTrack(const Track& track) {
        ASSERT_NE(track.m_upgradeButton, nullptr);
        Tap(*track.m_upgradeButton);
    }

    // The analytics custom events of that name, in order.
    std::vector<Json> Analytics(const std::string& name) const {
        std::vector<Json> out;
        for (Json& line : test_support::read_json_lines<Json>(data_.path() / "events.jsonl")) {
            if (line["service"] == "analytics" && line["name"] == name) out.push_back(std::move(line));
        }
        return out;
    }

    int Stored(const char* key) const { return store_->get_int(key, 0); }

    TempFolder data_{"upgrades"};
};

}  // namespace upgrade_test
