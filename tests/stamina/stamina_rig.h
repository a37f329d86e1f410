#pragma once
// One player's stamina on its own: an engine with tweens and a player object carrying stats, a
// bare Player, the exhaust, sweating and redness controllers, a sweat particle system and a
// character mesh whose skin (slot 1) a bench renderer shares. No game scene, so no stamina track:
// the rated stamina is 1 and the first stamina level counts as the capacity.
//
// A driver component wears or rests the player once per frame, in the frame update, the way the
// states and the AI do; time moves only by engine frames.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>

#include "game/players/Player.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerRednessController.h"
#include "game/players/PlayerStats.h"
#include "game/players/PlayerSweatingController.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/core/particle_system.h"
#include "platform/core/renderer.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/tween/tween_manager.h"

namespace stamina_test {

inline constexpr double kFrameDt = 1.0 / 60.0;
inline constexpr glm::vec4 kSkinTone{0.78f, 0.57f, 0.44f, 1.0f};
inline constexpr glm::vec4 kJersey{0.15f, 0.45f, 0.95f, 1.0f};

// Test names of table rows: each row's `name`.
template <typename Row>
std::string RowName(const ::testing::TestParamInfo<Row>& row) {
    return row.param.name;
}

// The number of whole frames in `seconds`.
inline int FramesIn(double seconds) {
    return static_cast<int>(std::lround(seconds / kFrameDt));
}

class RigPlayer : public Player {
public:
    cv::Renderer* mesh = nullptr;
    [[nodiscard]] cv::Renderer* GetCharacterMesh() const override { return mesh; }
};

class Driver : public cv::Component {
public:
    enum class Mode { Idle, Hold, Rest };
    Mode mode = Mode::Idle;

protected:
    void update() override {
        auto* exhaust = get_component<PlayerExhaustController>();
        if (mode == Mode::Hold) exhaust->IncreaseExhaustion();
        if (mode == Mode::Rest) exhaust->DecreaseExhaustion();
    }
};

struct RigSetup {
    float capacity = 10.0f;
    float sweat = 0.5f;
    float red = 0.7f;
    float perShot = 0.03f;
    float tire = 1.0f;
    float rest = 5.0f;
};

class StaminaRig : public ::testing::Test {
protected:
    void SetUp() override {
        cv::log::set_console_level(cv::log::Level::Warning);
        engine_ = std::make_unique<cv::Engine>();
        engine_->add_module<cv::TweenManager>();
    }
    void TearDown() override { engine_.reset(); }

    // Spawns the player and runs frame 0 (its creation and start).
    void Build(const RigSetup& s = {}) {
        skin_ = cv::Material::create("Skin");
        skin_->set_color("_BaseColor", kSkinTone);
        engine_->scene().instantiate(cv::Template{
            "RigPlayer", [this, s](cv::SceneObject& root) {
                cv::Scene& scene = root.scene();
                root.add_component<PlayerStats>().Stamina = s.capacity;
                auto& player = root.add_component<RigPlayer>();
                auto& exhaust = root.add_component<PlayerExhaustController>();
                exhaust.m_exhaustData.m_sweatParticleStartTime = s.sweat;
                exhaust.m_exhaustData.m_beingRedStartTime = s.red;
                exhaust.m_exhaustData.m_exhaustAmountPerShoot = s.perShot;
                exhaust.m_exhaustData.m_tireSpeed = s.tire;
                exhaust.m_exhaustData.m_restSpeed = s.rest;
                auto& sweating = root.add_component<PlayerSweatingController>();
                root.add_component<PlayerRednessController>();
                root.add_component<Driver>();

                auto& particle = scene.create_object("Sweat", &root).add_component<cv::ParticleSystem>();
                particle.main().play_on_awake = false;
                particle.emission().rate_over_time = 0.0f;
                sweating.m_exhaustParticle = &particle;

                auto& mesh = scene.create_object("Model", &root)
                                 .add_component<cv::Renderer>(cv::RendererKind::SkinnedMesh, "player");
                auto jersey = cv::Material::create("Jersey");
                jersey->set_color("_BaseColor", kJersey);
                mesh.set_materials({jersey, skin_});
                player.mesh = &mesh;
                // Another renderer with the same skin: it must never redden.
                auto& bench = scene.create_object("Bench", &root).add_component<cv::Renderer>();
                bench.set_materials({jersey, skin_});
                bench_ = &bench;
                root_ = &root;
            }});
        Frame();
    }

    void Frame() { engine_->frame(kFrameDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Run(Driver::Mode mode, double seconds) {
        Drive().mode = mode;
        Frames(FramesIn(seconds));
        Drive().mode = Driver::Mode::Idle;
    }
    void Hold(double seconds) { Run(Driver::Mode::Hold, seconds); }
    void Rest(double seconds) { Run(Driver::Mode::Rest, seconds); }
    // Idle frames: only tweens move.
    void Wait(double seconds) { Run(Driver::Mode::Idle, seconds); }

    PlayerExhaustController& Exhaust() const { return *root_->get_component<PlayerExhaustController>(); }
    PlayerSweatingController& Sweating() const { return *root_->get_component<PlayerSweatingController>(); }
    PlayerRednessController& Redness() const { return *root_->get_component<PlayerRednessController>(); }
    PlayerStats& Stats() const { return *root_->get_component<PlayerStats>(); }
    Driver& Drive() const { return *root_->get_component<Driver>(); }
    cv::ParticleSystem& Particle() const { return *Sweating().m_exhaustParticle; }
    cv::Renderer& Mesh() const { return *root_->get_component<RigPlayer>()->mesh; }
    float Exhaustion() const { return Exhaust().ExhaustData().CurrentExhaustionTime; }
    // Places exhaustion without running any step.
    void SetExhaustion(float seconds) const { Exhaust().m_exhaustData.CurrentExhaustionTime = seconds; }

    std::unique_ptr<cv::Engine> engine_;
    std::shared_ptr<cv::Material> skin_;
    cv::SceneObject* root_ = nullptr;
    cv::Renderer* bench_ = nullptr;
};

}  // namespace stamina_test
