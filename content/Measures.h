#pragma once
// The game's measures, in metres: one place for the shapes the renderer draws (content/shapes) and
// the templates' colliders, triggers and points (content/templates), so that the ball hits what the
// player sees. A real court's, so that arcs, camera views and physics look right.
//
// Relative to the court's origin (the world's origin in the levels): y up, the hoop towards +z, the
// floor's top at y = 0.
#include <glm/vec3.hpp>

namespace measures {

// ---- the court inside its lines ----

inline constexpr float kCourtLength = 28.0f;  // along z
inline constexpr float kCourtWidth = 15.0f;   // along x
inline constexpr float kLineWidth = 0.05f;
inline constexpr float kBasketFromBaseline = 1.575f;  // the rim's centre, over the floor
inline constexpr float kThreePointRadius = 6.75f;
inline constexpr float kThreePointSide = 0.9f;  // the straight part's distance from the sideline
inline constexpr float kKeyWidth = 4.9f;
inline constexpr float kFreeThrowDistance = 5.8f;  // from the baseline
inline constexpr float kCircleRadius = 1.8f;       // centre and free-throw circles
inline constexpr float kRestrictedRadius = 1.25f;

// The floor piece: the court with 2 m of run-off around it, 0.2 m thick.
inline constexpr glm::vec3 kFloorSize{19.0f, 0.2f, 32.0f};

// ---- the hoop ----

inline constexpr glm::vec3 kRimCentre{0.0f, 3.05f, 12.0f};
inline constexpr float kRimInnerRadius = 0.225f;  // 0.45 m across
inline constexpr float kRimThickness = 0.02f;     // the ring's tube
// The ring's centre line: its inner face on the inner radius, with 2 mm of play.
inline constexpr float kRimRadius = kRimInnerRadius + kRimThickness * 0.5f + 0.002f;
// The board: its face this far behind the rim's back, its foot this far below the rim.
inline constexpr glm::vec3 kBoardSize{1.8f, 1.05f, 0.05f};
inline constexpr float kBoardBehindRim = 0.15f;
inline constexpr float kBoardBelowRim = 0.15f;
// The pole's object: this far behind the board's face and above the floor, its post reaching
// down to the floor and its arm forward to the board's back.
inline constexpr float kPoleBehindBoard = 1.0f;
inline constexpr float kPoleHeight = 2.0f;

// ---- the ball ----

inline constexpr float kBallRadius = 0.12f;  // 0.24 m across
inline constexpr float kBallMass = 0.6f;     // kg

}  // namespace measures
