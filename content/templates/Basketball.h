#pragma once
// The basketball pieces of a level: the court's floor, walls and hoop, the two players and their
// balls. Metres, y up, the hoop towards +z, the user facing +z.
//
// How a shot ends, by design of the points the hoop's ShootTargetAreaController authors:
//  - the ball's x and z reach the target by 80 % of the flight and hold, so every ball comes down
//    onto its target from above, whatever zone it was thrown from;
//  - make points and the perfect point lie on or near the rim's axis under the net: the ball drops
//    through the middle of the ring and the hoop point, the net catches it, and the hittable area
//    under the net ends the flight so that it falls out onto the floor;
//  - miss points lie on the outer edge of the rim, or on the top edge of the board beside the ring:
//    the ball strikes them once physics has taken over, the hittable shell around the rim (or the
//    hittable face of the board) ends the flight, and it bounces off outside the ring;
//  - the floor and the invisible walls around the court are hittable too, so that any flight
//    ends at the latest there.
#include "platform/core/template.h"

namespace cv {
class SceneObject;
}

namespace templates {

inline constexpr const char* kUserPlayer = "UserPlayer";
inline constexpr const char* kOpponentPlayer = "OpponentPlayer";
inline constexpr const char* kUserBall = "UserBall";
inline constexpr const char* kOpponentBall = "OpponentBall";

// Floor, walls, hoop, board, net and the streak manager, under the court's root.
void AddCourtPieces(cv::SceneObject& court);

cv::Template UserPlayer();
cv::Template OpponentPlayer();
cv::Template UserBall();
cv::Template OpponentBall();

// Adds the players' and the balls' templates to the engine's library.
void RegisterBasketball();

}  // namespace templates
