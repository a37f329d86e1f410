#pragma once
// The game's shapes: what a court, a hoop, a ball, a player and the park around them look like,
// built from the engine's mesh primitives (platform/render/meshes.h) to the game's measures
// (content/Measures.h). The templates' renderers name them; RegisterAll() adds them to the
// program's mesh library (platform/render/mesh_library.h), before the scene renderer starts.
//
// Each stands in its object's space: metres, y up, forward +z.
#include "platform/render/meshes.h"

namespace shapes {

inline constexpr const char* kCourtFloor = "court_floor";
inline constexpr const char* kBall = "ball";
inline constexpr const char* kRim = "rim";
inline constexpr const char* kBackboard = "backboard";
inline constexpr const char* kPole = "pole";
inline constexpr const char* kPlayer = "player";
inline constexpr const char* kPark = "park";

// The floor piece with the run-off, the keys and the lines painted on its top. Built at the
// floor's size (its box_size), so that on the floor's collider it draws at scale 1.
[[nodiscard]] cv::render::MeshData CourtFloor();
// Closed sphere of the ball's radius plus four closed seam tubes.
[[nodiscard]] cv::render::MeshData Ball();
// Ring in its object's x-z plane around the origin, with the bracket to the board (along -z).
[[nodiscard]] cv::render::MeshData Rim();
// Centred box of the board's size, its front face (towards -z) painted.
[[nodiscard]] cv::render::MeshData Backboard();
// The post from its object down to the floor, with the arm to the board's back (along -z).
[[nodiscard]] cv::render::MeshData Pole();
// A player on the figure's rig (platform/render/figure_rig.h): sub-mesh 0 the jersey and shorts,
// sub-mesh 1 the skin (head, arms, legs), which the exhaustion's redness recolours through the
// renderer's second material. Hair, socks and shoes are painted. About 1.9 m tall.
[[nodiscard]] cv::render::MeshData Player();
// The park around the court, for an object at the floor's centre: ground, fence, stands, lights,
// trees and houses, all off the floor's footprint.
[[nodiscard]] cv::render::MeshData Park();

// Adds every shape above to cv::render::meshes() under its name; again, it replaces them.
void RegisterAll();

}  // namespace shapes
