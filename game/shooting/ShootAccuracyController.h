#pragma once
// A player's two answers about its next shot, asked at the moment the shot starts: is it a miss,
// and is it perfect. The answers are independent; a shot can be both a miss and perfect.
#include <vector>

#include "platform/core/component.h"

class ShootAccuracyController : public cv::Component {
public:
    // shotIndex: the shooter's running shot number, the first shot being 1.
    [[nodiscard]] virtual bool IsNextShootFail(int shotIndex) = 0;
    // May have effects of its own (the user's meter plays its perfect effect; the opponent draws
    // a random number), so ask it once per shot.
    [[nodiscard]] virtual bool IsNextShootPerfect() = 0;

protected:
    // A shot makes when its number, modulo 100, is one of these.
    [[nodiscard]] static bool IsLucky(const std::vector<int>& successNumbers, int shotIndex);
};
