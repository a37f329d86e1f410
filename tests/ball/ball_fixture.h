#pragma once
// The game running in a test with the real content: an in-memory store, the event log in a
// temporary folder, an engine with a hand-driven finger, physics, tweens and silent audio, and
// the authored game scene. Start() spawns it and runs frame 0 (the level, the players, the court).
//
// Helpers throw a ball through a player's ShootController and run the game until its flight has
// ended, recording the ball events it raised.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/GameContent.h"
#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/Player.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/services/DeviceHaptics.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "game/services/SoundManager.h"
#include "game/services/Sounds.h"
#include "game/shooting/Ball.h"
#include "game/shooting/BallThrowController.h"
#include "game/shooting/Basket.h"
#include "game/shooting/ShootController.h"
#include "game/shooting/ShootTargetAreaController.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/pointer_source.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_folder.h"

namespace ball_test {

namespace fs = std::filesystem;

inline constexpr double kFrameDt = 1.0 / 60.0;

using test_support::TempFolder;

// What one throw did.
struct Outcome {
    Ball* ball = nullptr;
    int points = 0;  // the thrower's MatchPoint gained
    int perfectBaskets = 0;
    int successBaskets = 0;
    int failBaskets = 0;
    bool ended = false;  // the flight ended on a hittable object
    double flightSeconds = 0.0;
    bool shookHoop = false;     // the rim was struck
    bool knockedBoard = false;  // the board was struck
    bool missCue = false;       // the miss sound played
};

class BallTest : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override {
        begin_game_test();
        ASSERT_TRUE(cv::sdk::services().event_log.open(data_.path()));
        cv::log::reset_error_count();
    }

    void TearDown() override { end_game_test(); }

    // A versioned remote value as published for this build.
    static void SetRemote(RemoteKey key, const std::string& value) {
        cv::sdk::services().remote_config.set(RemoteConfigUtility::GetInstance().GetOrvellKey(key, true),
                                              value);
    }

    void Start() {
        const auto started = start_game();
        ASSERT_TRUE(started) << started.error();
        ASSERT_NE(StateMachine::Instance, nullptr);
        ASSERT_NE(Machine().UserPlayer, nullptr);
        ASSERT_NE(Machine().OpponentPlayer, nullptr);
        ASSERT_NE(Machine().Basket, nullptr);
    }

    // Through the intro: one hold after its wait starts training.
    void StartTraining() {
        start_training();
        ASSERT_EQ(Machine().CurrentState(), Machine().TrainingState);
        // That hold was a shot of its own: call its throw off, so that every ball is still in hand.
        ShootController& shot = *User().ShootController();
        ASSERT_TRUE(shot.IsShotPending());
        shot.set_enabled(false);
        shot.set_enabled(true);
    }

    void Frame() { engine_->frame(kFrameDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrameDt + 0.5)); }

    StateMachine& Machine() const { return *StateMachine::Instance; }
    UserPlayer& User() const { return *Machine().UserPlayer; }
    OpponentPlayer& Opponent() const { return *Machine().OpponentPlayer; }
    Basket& Hoop() const { return *Machine().Basket; }
    ShootTargetAreaController& Targets() const { return *Hoop().ShootTargetAreaController(); }

    static void Place(Player& player, glm::vec3 position, glm::vec3 euler) {
        player.transform().set_position(position);
        player.transform().set_euler_angles(euler);
    }

    // Throws from `player`'s hand and runs until the flight has ended and the ball has had
    // `settle` seconds more to do anything else (at most `limit` seconds of flight).
    Outcome Throw(Player& player, bool isFail, bool isPerfect, glm::vec3 target, double settle = 1.0,
                  double limit = 4.0) {
        Outcome o;
        const int before = player.PlayerStats()->MatchPoint;
        auto perfect = Ball::PerfectBasket.listen([&](Player*) { ++o.perfectBaskets; });
        auto success = Ball::SuccessBasket.listen([&](Player*) { ++o.successBaskets; });
        auto fail = Ball::FailBasket.listen([&](Player*) { ++o.failBaskets; });
        player.ShootController()->InitBallAndThrow(isFail, isPerfect, target);
        o.ball = player.ShootController()->LastThrownBall();
        if (!o.ball) return o;
        const double start = engine_->clock().time;
        const auto step = [&] {
            Frame();
            o.shookHoop = o.shookHoop || Hoop().ShakeTween().is_active();
            o.knockedBoard = o.knockedBoard || !Playing(SoundManager::AudioType::Board).empty();
            o.missCue = o.missCue || !Playing(SoundManager::AudioType::Miss).empty();
        };
        while (o.ball->IsActive && engine_->clock().time - start < limit) step();
        o.ended = !o.ball->IsActive;
        o.flightSeconds = engine_->clock().time - start;
        for (int i = 0; i < static_cast<int>(settle / kFrameDt + 0.5); ++i) step();
        o.points = player.PlayerStats()->MatchPoint - before;
        return o;
    }

    // Every player of the sound pool now playing the clip of `type`.
    std::vector<cv::AudioSource*> Playing(SoundManager::AudioType type) const {
        std::vector<cv::AudioSource*> out;
        SoundManager* sound = SoundManager::Instance;
        if (!sound) return out;
        const Sounds* asset = sound->FindSound(type, false);
        if (!asset) return out;
        for (std::size_t i = 0; i < sound->PoolSize(); ++i) {
            cv::AudioSource* p = sound->PoolPlayer(i);
            if (p && p->clip() == asset->Audio && p->is_playing()) out.push_back(p);
        }
        return out;
    }

    int Stored(const char* key) const { return store_->get_int(key, 0); }

    TempFolder data_{"ball"};
};

}  // namespace ball_test
