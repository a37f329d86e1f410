// The court's physical pieces, under the court's root (court origin = world origin in the levels).
//
//   Floor          solid floor with its bounce sounds (Ground) and the court's look
//   FloorArea      hittable trigger slab on the floor: a flight ends there at the latest
//   Walls/*        invisible hittable walls around the court, keeping loose balls in
//   Board          the backboard (knock sound); BoardHitArea, a hittable trigger skin on its face
//   BasketMount    at the board, turned to face the court, so the hoop tilts down when shaken
//     Hoop         Basket and ShootTargetAreaController; pivots at the board
//       Rim/*      ring of small solid boxes that shake the hoop (HoopCircleDetector)
//       RimShell/* a slightly thicker hittable trigger ring around them
//       HoopPoint  the scoring trigger just below the rim, inside the ring
//       Net        the cloth, hanging from the rim
//   NetBottom      hittable trigger under the net: made shots end their flight there
//   Targets/*      the perfect, make and miss points (do not shake with the hoop)
//   PerfectText, MoneyText, HoopDust, StreakManager
//   Park           the park around the court, at the floor's centre: looks only, nothing to hit
#include <cmath>
#include <glm/glm.hpp>
#include <numbers>
#include <string>

#include "content/Measures.h"
#include "content/shapes/Shapes.h"
#include "content/templates/Basketball.h"
#include "game/shooting/Basket.h"
#include "game/shooting/BasketballBackboard.h"
#include "game/shooting/Ground.h"
#include "game/shooting/HittableObject.h"
#include "game/shooting/HoopCircleDetector.h"
#include "game/shooting/HoopPointDetector.h"
#include "game/shooting/ShootTargetAreaController.h"
#include "game/shooting/StreakManager.h"
#include "platform/core/material.h"
#include "platform/core/particle_system.h"
#include "platform/core/renderer.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cloth.h"

namespace templates {
namespace {

using measures::kBallRadius;
using measures::kBoardSize;
using measures::kFloorSize;
using measures::kRimCentre;
using measures::kRimInnerRadius;
using measures::kRimRadius;
using measures::kRimThickness;

// The floor's centre: the court's far baseline lies behind the rim's centre.
constexpr float COURT_CENTRE_Z = kRimCentre.z + measures::kBasketFromBaseline - measures::kCourtLength * 0.5f;
constexpr float WALL_HEIGHT = 8.0f;
constexpr float WALL_THICKNESS = 0.5f;

constexpr float BOARD_FACE_Z = kRimCentre.z + kRimInnerRadius + measures::kBoardBehindRim;
constexpr float BOARD_BOTTOM = kRimCentre.y - measures::kBoardBelowRim;
constexpr float BOARD_HIT_AREA_ABOVE = 0.1f;

// Rim: a ring of 16 boxes along the rim's tube.
constexpr int RIM_SEGMENTS = 16;
constexpr float RIM_SEGMENT_LENGTH = 0.1f;
// The hittable shell reaches 1.5 cm further each way: a ball that drops within 5 cm of the
// rim's axis misses it by more than 3 cm.
constexpr float RIM_SHELL_THICKNESS = 0.05f;

// Miss points: a ball centre 0.32 m from the rim's axis lands on the outer half of the rim.
constexpr float RIM_MISS_RADIUS = 0.32f;
constexpr float RIM_MISS_HEIGHT = kRimCentre.y + 0.05f;
// Beside the ring, grazing the board's face, below its top edge.
constexpr glm::vec3 BOARD_MISS{0.55f, kRimCentre.y + 0.85f, BOARD_FACE_Z - kBallRadius + 0.03f};
// Make points, under the net on the rim's axis and 5 cm around it.
constexpr float MAKE_HEIGHT = 2.2f;
constexpr float MAKE_SPREAD = 0.05f;

const cv::PhysicsMaterial kFloorSurface{0.8f, 0.6f};
const cv::PhysicsMaterial kRimSurface{0.6f, 0.5f};
const cv::PhysicsMaterial kBoardSurface{0.6f, 0.4f};
const cv::PhysicsMaterial kWallSurface{0.5f, 0.6f};

cv::SceneObject& Piece(cv::SceneObject& parent, const std::string& name, glm::vec3 localPosition,
                       glm::vec3 euler = glm::vec3(0.0f)) {
    cv::SceneObject& o = parent.scene().create_object(name, &parent);
    o.transform().set_local_position(localPosition);
    o.transform().set_local_euler_angles(euler);
    return o;
}

cv::BoxCollider& Box(cv::SceneObject& o, glm::vec3 size, bool trigger,
                     const cv::PhysicsMaterial& surface = {}) {
    return o.add_component<cv::BoxCollider>(
        cv::BoxColliderDef{.size = size, .is_trigger = trigger, .material = surface});
}

void Look(cv::SceneObject& o, const std::string& mesh, const std::string& material, glm::vec4 color) {
    auto& renderer = o.add_component<cv::Renderer>(cv::RendererKind::Mesh, mesh);
    auto look = cv::Material::create(material);
    look->set_color("_BaseColor", color);
    renderer.set_shared_material(std::move(look));
}

void AddFloorAndWalls(cv::SceneObject& court) {
    cv::SceneObject& floor = Piece(court, "Floor", {0.0f, -kFloorSize.y * 0.5f, COURT_CENTRE_Z});
    Box(floor, kFloorSize, false, kFloorSurface);
    floor.add_component<Ground>();
    Look(floor, shapes::kCourtFloor, "Court", {0.86f, 0.62f, 0.38f, 1.0f});

    cv::SceneObject& area = Piece(court, "FloorArea", {0.0f, 0.05f, COURT_CENTRE_Z});
    Box(area, {kFloorSize.x, 0.1f, kFloorSize.z}, true);
    area.add_component<HittableObject>();

    cv::SceneObject& walls = Piece(court, "Walls", {0.0f, 0.0f, COURT_CENTRE_Z});
    const float x = (kFloorSize.x + WALL_THICKNESS) * 0.5f;
    const float z = (kFloorSize.z + WALL_THICKNESS) * 0.5f;
    const struct {
        const char* name;
        glm::vec3 position;
        glm::vec3 size;
    } sides[] = {
        {"Left", {-x, WALL_HEIGHT * 0.5f, 0.0f}, {WALL_THICKNESS, WALL_HEIGHT, kFloorSize.z}},
        {"Right", {x, WALL_HEIGHT * 0.5f, 0.0f}, {WALL_THICKNESS, WALL_HEIGHT, kFloorSize.z}},
        {"Far",
         {0.0f, WALL_HEIGHT * 0.5f, z},
         {kFloorSize.x + 2.0f * WALL_THICKNESS, WALL_HEIGHT, WALL_THICKNESS}},
        {"Near",
         {0.0f, WALL_HEIGHT * 0.5f, -z},
         {kFloorSize.x + 2.0f * WALL_THICKNESS, WALL_HEIGHT, WALL_THICKNESS}},
    };
    for (const auto& side : sides) {
        cv::SceneObject& wall = Piece(walls, side.name, side.position);
        Box(wall, side.size, false, kWallSurface);
        wall.add_component<HittableObject>();
    }
}

void AddBoard(cv::SceneObject& court) {
    const glm::vec3 centre{0.0f, BOARD_BOTTOM + kBoardSize.y * 0.5f, BOARD_FACE_Z + kBoardSize.z * 0.5f};
    cv::SceneObject& board = Piece(court, "Board", centre);
    Box(board, kBoardSize, false, kBoardSurface);
    board.add_component<BasketballBackboard>();
    Look(board, shapes::kBackboard, "Backboard", {0.95f, 0.97f, 1.0f, 0.85f});

    // Reaching a little above the board, so that a ball coming down onto its top edge is already
    // free when it strikes it.
    cv::SceneObject& face =
        Piece(court, "BoardHitArea", {0.0f, centre.y + BOARD_HIT_AREA_ABOVE * 0.5f, BOARD_FACE_Z - 0.015f});
    Box(face, {kBoardSize.x, kBoardSize.y + BOARD_HIT_AREA_ABOVE, 0.03f}, true);
    face.add_component<HittableObject>();

    cv::SceneObject& pole =
        Piece(court, "Pole", {0.0f, measures::kPoleHeight, BOARD_FACE_Z + measures::kPoleBehindBoard});
    Look(pole, shapes::kPole, "Pole", {0.2f, 0.22f, 0.26f, 1.0f});
}

// A ring of boxes around `ring`'s origin in its x-z plane, each along the ring's tangent.
void Ring(cv::SceneObject& ring, const std::string& name, float radius, float thickness, bool trigger) {
    for (int i = 0; i < RIM_SEGMENTS; ++i) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(RIM_SEGMENTS);
        cv::SceneObject& segment =
            Piece(ring, name + std::to_string(i), {radius * std::cos(angle), 0.0f, radius * std::sin(angle)},
                  {0.0f, -glm::degrees(angle), 0.0f});
        Box(segment, {thickness, thickness, RIM_SEGMENT_LENGTH}, trigger, kRimSurface);
        if (trigger) {
            segment.add_component<HittableObject>();
        } else {
            segment.add_component<HoopCircleDetector>();
        }
    }
}

void AddHoop(cv::SceneObject& court) {
    // Turned to face the court: the hoop's local +z runs from the board towards the rim's centre.
    cv::SceneObject& mount =
        Piece(court, "BasketMount", {0.0f, kRimCentre.y, BOARD_FACE_Z}, {0.0f, 180.0f, 0.0f});
    cv::SceneObject& hoop = Piece(mount, "Hoop", glm::vec3(0.0f));
    auto& basket = hoop.add_component<Basket>();
    auto& targets = hoop.add_component<ShootTargetAreaController>();
    const glm::vec3 centre{0.0f, 0.0f, BOARD_FACE_Z - kRimCentre.z};

    cv::SceneObject& rim = Piece(hoop, "Rim", centre);
    Ring(rim, "Segment", kRimRadius, kRimThickness, false);
    Look(rim, shapes::kRim, "Rim", {0.95f, 0.35f, 0.1f, 1.0f});
    cv::SceneObject& shell = Piece(hoop, "RimShell", centre);
    Ring(shell, "Shell", kRimRadius, RIM_SHELL_THICKNESS, true);

    cv::SceneObject& point = Piece(hoop, "HoopPoint", centre + glm::vec3(0.0f, -0.1f, 0.0f));
    Box(point, {0.24f, 0.08f, 0.24f}, true);
    auto& detector = point.add_component<HoopPointDetector>();

    cv::SceneObject& net = Piece(hoop, "Net", centre);
    basket.m_net = &net.add_component<cv::Cloth>(cv::ClothDef{.segments = 12,
                                                              .rings = 8,
                                                              .top_radius = kRimInnerRadius,
                                                              .bottom_radius = 0.13f,
                                                              .length = 0.4f,
                                                              .mass = 2.0f});
    auto& netLook = net.add_component<cv::Renderer>(cv::RendererKind::Line, "net");
    auto netMaterial = cv::Material::create("Net", "unlit");
    netMaterial->set_color("_BaseColor", {1.0f, 1.0f, 1.0f, 1.0f});
    netLook.set_shared_material(std::move(netMaterial));

    cv::SceneObject& under = Piece(court, "NetBottom", {kRimCentre.x, MAKE_HEIGHT, kRimCentre.z});
    Box(under, {0.4f, 0.3f, 0.4f}, true);
    under.add_component<HittableObject>();

    cv::SceneObject& points = Piece(court, "Targets", glm::vec3(0.0f));
    const glm::vec3 axis{kRimCentre.x, MAKE_HEIGHT, kRimCentre.z};
    targets.m_perfectSuccess = &Piece(points, "Perfect", axis).transform();
    const glm::vec3 makes[] = {
        {MAKE_SPREAD, 0, 0}, {-MAKE_SPREAD, 0, 0}, {0, 0, MAKE_SPREAD}, {0, 0, -MAKE_SPREAD}};
    for (std::size_t i = 0; i < std::size(makes); ++i)
        targets.m_testSuccess.push_back(
            &Piece(points, "Make" + std::to_string(i), axis + makes[i]).transform());
    const glm::vec3 rimMisses[] = {
        {0, 0, -RIM_MISS_RADIUS}, {-RIM_MISS_RADIUS, 0, 0}, {RIM_MISS_RADIUS, 0, 0}};
    for (std::size_t i = 0; i < std::size(rimMisses); ++i) {
        const glm::vec3 at{kRimCentre.x + rimMisses[i].x, RIM_MISS_HEIGHT, kRimCentre.z + rimMisses[i].z};
        targets.m_testFailPos.push_back(&Piece(points, "Miss" + std::to_string(i), at).transform());
    }
    targets.m_testFailPos.push_back(&Piece(points, "MissBoard", BOARD_MISS).transform());

    detector.m_perfectTextSpawnPosHolder =
        &Piece(court, "PerfectText", kRimCentre + glm::vec3(0.0f, 0.7f, 0.0f)).transform();
    detector.m_moneyTextSpawnPosHolder =
        &Piece(court, "MoneyText", kRimCentre + glm::vec3(0.0f, 1.0f, 0.0f)).transform();
    cv::SceneObject& dust =
        Piece(court, "HoopDust", kRimCentre + glm::vec3(0.0f, -0.1f, 0.0f), {90.0f, 0.0f, 0.0f});
    auto& particles = dust.add_component<cv::ParticleSystem>();
    particles.main() = {.duration = 0.5f,
                        .looping = false,
                        .start_lifetime = 0.6f,
                        .start_speed = 1.2f,
                        .start_size = 0.08f,
                        .start_color = {1.0f, 0.95f, 0.8f, 0.8f},
                        .gravity_modifier = 0.2f,
                        .play_on_awake = false,
                        .max_particles = 48};
    particles.emission() = {.enabled = true, .rate_over_time = 0.0f, .bursts = {{0.0f, 30}}};
    particles.shape() = {.angle = 40.0f, .radius = 0.2f};
    detector.m_hoopDustParticle = &particles;
}

}  // namespace

void AddCourtPieces(cv::SceneObject& court) {
    AddFloorAndWalls(court);
    AddBoard(court);
    AddHoop(court);
    court.scene().create_object("StreakManager", &court).add_component<StreakManager>();
    // The park's own paint colours it: its renderer needs no material.
    Piece(court, "Park", {0.0f, -kFloorSize.y * 0.5f, COURT_CENTRE_Z})
        .add_component<cv::Renderer>(cv::RendererKind::Mesh, shapes::kPark);
}

}  // namespace templates
