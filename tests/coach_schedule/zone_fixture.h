#pragma once
// The coach schedule in a test: an in-memory store, the remote configuration service (empty unless
// a test sets keys), an engine with tweens, and either the authored game scene or a manager over
// hand-made zones. Nothing wakes until Start(), so a test sets the store and the remote first.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/GameContent.h"
#include "game/coach_schedule/ShootSubZone.h"
#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/BraskGameManager.h"
#include "game/game_flow/GameManager.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_folder.h"

namespace zone_test {

inline constexpr double kFrameDt = 1.0 / 60.0;

using test_support::TempFolder;

class ZoneTest : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override { begin_game_test(); }
    void TearDown() override { end_game_test(); }

    // A versioned remote value as published for this build (app version 1.0).
    static void Remote(const std::string& member, const std::string& value) {
        cv::sdk::services().remote_config.set(member + "_v1.0", value);
    }
    void Store(const char* key, int value) { ASSERT_TRUE(store_->set_int(key, value)); }
    int Stored(const char* key) const { return store_->get_int(key, -12345); }

    void MakeEngine() { make_game_engine(test_support::kTweensOnly); }

    // The authored content and game scene, with one frame run (the level root and court start).
    void StartGame() {
        const auto started = start_game(test_support::kTweensOnly);
        ASSERT_TRUE(started) << started.error();
    }

    // A manager over `zones`, woken with the remote and store as they are now.
    ShootZoneManager& StartManager(std::vector<ShootZone*> zones) {
        MakeEngine();
        cv::Template t{"Schedule", [zones](cv::SceneObject& root) {
                           root.add_component<ShootZoneManager>().m_shootZones = zones;
                       }};
        return *engine_->scene().instantiate(t).get_component<ShootZoneManager>();
    }

    void Frame() { engine_->frame(kFrameDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    ShootZoneManager& Zones() const { return *ShootZoneManager::Instance(); }
    GameManager& Game() const { return *GameManager::Instance; }
    const std::vector<std::unique_ptr<ShootZone>>& AuthoredZones() const { return content_->zones.zones; }
    cv::Transform& CameraTransform() const { return cv::Camera::main()->transform(); }

    // One training basket as the hoop reports it.
    void Basket() {
        ShootZone::IncreaseShootCount();
        Zones().UpdateZone();
    }
    void Baskets(int n) {
        for (int i = 0; i < n; ++i) Basket();
    }

    std::vector<int> Targets() const {
        std::vector<int> out;
        for (const ShootZone* z : Zones().m_shootZones) out.push_back(z->ShootCountToPassZone());
        return out;
    }
};

// Hand-made zones with authored targets 1000, 1001, ... (so a kept target is easy to see).
class HandMadeZones {
public:
    explicit HandMadeZones(int count, int subZonesEach = 1) {
        for (int i = 0; i < count; ++i) {
            auto zone = std::make_unique<ShootZone>();
            zone->m_zoneName = "Zone " + std::to_string(i);
            zone->m_shootCountToPassZone = 1000 + i;
            for (int s = 0; s < subZonesEach; ++s) {
                auto sub = std::make_unique<ShootSubZone>();
                sub->m_name = zone->m_zoneName + "." + std::to_string(s);
                sub->m_camDataHolder.position = {static_cast<float>(i), 2.0f, static_cast<float>(s)};
                zone->m_subZones.push_back(sub.get());
                subZones_.push_back(std::move(sub));
            }
            zones_.push_back(std::move(zone));
        }
    }
    std::vector<ShootZone*> Schedule() const {
        std::vector<ShootZone*> out;
        for (const auto& z : zones_) out.push_back(z.get());
        return out;
    }
    ShootZone& Zone(std::size_t i) const { return *zones_[i]; }

private:
    std::vector<std::unique_ptr<ShootSubZone>> subZones_;
    std::vector<std::unique_ptr<ShootZone>> zones_;
};

}  // namespace zone_test
