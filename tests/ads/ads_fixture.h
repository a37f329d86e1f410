#pragma once
// Ads on a real engine: an in-memory store, the stand-ins writing events.jsonl into a temporary
// folder, the simulated ad network pumped by its engine module, a game manager over two empty
// levels (for the level number) and the ad manager with its helpers placed by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_flow/GameManager.h"
#include "game/game_flow/Level.h"
#include "game/game_flow/LevelList.h"
#include "game/services/AdManager.h"
#include "game/services/AdUtility.h"
#include "game/services/GameConstants.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "tests/support/event_lines.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_folder.h"

namespace ads_test {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline constexpr double kFrameDt = 1.0 / 60.0;
// Shaped like the real ones (86 characters; 16 lowercase hex digits), made up for the tests.
inline const std::string kSdkKey =
    "Zq7_xK2-pL9mW4vB8nR1tY6uE3oI5aS0dF7gH2jK4lZ9xC6vB1nM8qW3eR5tY7uI0oP2aS4dF6gH8jK1lZ3x";
inline const std::string kBannerUnit = "a1b2c3d4e5f60718";
inline const std::string kInterstitialUnit = "0f1e2d3c4b5a6978";
inline const std::string kRewardedUnit = "9a8b7c6d5e4f3021";

using test_support::TempFolder;

class AdsTest : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override {
        begin_game_test();
        cv::application().platform = cv::Platform::Android;
        cv::application().version = "1.0";
        ASSERT_TRUE(open_fresh_event_log(data_.path()));
        auto& settings = cv::sdk::services().settings;
        settings.ad_sdk_key = kSdkKey;
        settings.ad_units.banner = {kBannerUnit};
        settings.ad_units.interstitial = {kInterstitialUnit};
        settings.ad_units.rewarded = {kRewardedUnit};
        make_game_engine({.pointer = false, .physics = false, .audio = false, .ad_network = true});
    }

    void TearDown() override { end_game_test(); }

    static void Remote(const std::string& key, const std::string& value) {
        cv::sdk::services().remote_config.set(key, value);
    }
    static void AdsSettings(const Json& block) { cv::sdk::services().settings.ads = block; }
    void SetLevel(int levelNumber) { store_->set_int("level", levelNumber - 1); }

    // Made inactive, so a test can still set its fields; Wake() activates it.
    template <typename T>
    T& Place(const std::string& name) {
        cv::SceneObject& object = engine_->scene().create_object(name);
        object.set_active(false);
        return object.add_component<T>();
    }
    static void Wake(cv::Component& c) { c.object().set_active(true); }

    GameManager& AddGameManager() {
        GameManager& manager = Place<GameManager>("GameManager");
        levels_.levels = {&training_, &match_};
        manager.levelList = &levels_;
        Wake(manager);
        return manager;
    }

    // The ad manager, run until the network has reported itself initialised and loaded its
    // full-screen units (three frames with no load delay).
    AdManager& StartAds() {
        AdManager& ads = Place<AdManager>("AdManager");
        Wake(ads);
        Frames(3);
        return ads;
    }
    AdUtility& AddUtility(const std::string& name = "AdUtility") {
        AdUtility& utility = Place<AdUtility>(name);
        Wake(utility);
        return utility;
    }

    void Step(double dt) {
        engine_->frame(dt);
        lastDt_ = dt;
    }
    void Frame() { Step(kFrameDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Unscaled seconds as the game reads them between frames.
    double Now() const { return engine_->clock().unscaled_time; }
    // Runs two frames so that the clock then reads `t` (which must lie more than a frame ahead).
    void ReachTime(double t) {
        const double next = Now() + lastDt_;
        ASSERT_GT(t, next) << "the clock cannot go back";
        Step(t - next);
        Frame();
        // The second frame started at t; the game reads it until the next frame.
        ASSERT_NEAR(Now(), t, 1e-9);
    }

    std::string EventsText() const { return test_support::read_bytes(data_.path() / "events.jsonl"); }
    std::vector<Json> Events() const { return test_support::read_json_lines(data_.path() / "events.jsonl"); }
    // The lines with their members in written order (parameter order matters to some services).
    std::vector<nlohmann::ordered_json> OrderedEvents(const std::string& service) const {
        std::vector<nlohmann::ordered_json> out;
        for (nlohmann::ordered_json& e :
             test_support::read_json_lines<nlohmann::ordered_json>(data_.path() / "events.jsonl")) {
            if (e["service"] == service) out.push_back(std::move(e));
        }
        return out;
    }
    std::vector<Json> EventsOf(const std::string& service) const {
        std::vector<Json> out;
        for (const Json& e : Events()) {
            if (e["service"] == service) out.push_back(e);
        }
        return out;
    }
    // Names of one service's lines, in order ("kind name" for the ad network).
    std::vector<std::string> Names(const std::string& service) const {
        std::vector<std::string> out;
        for (const Json& e : EventsOf(service)) {
            if (service == "ads") {
                std::string line = e["kind"].get<std::string>() + " " + e["name"].get<std::string>();
                if (e["parameters"].contains("format"))
                    line += " " + e["parameters"]["format"].get<std::string>();
                out.push_back(line);
            } else {
                out.push_back(e["name"].get<std::string>());
            }
        }
        return out;
    }
    int Count(const std::string& service, const std::string& name) const {
        int n = 0;
        for (const std::string& s : Names(service)) n += s == name ? 1 : 0;
        return n;
    }

    TempFolder data_{"ads"};
    Level training_, match_;
    LevelList levels_;
    double lastDt_ = 0.0;
};

}  // namespace ads_test
