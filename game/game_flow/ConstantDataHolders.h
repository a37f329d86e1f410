#pragma once
// The templates the game spawns from code rather than from a level: the user's and the
// opponent's balls, which each player's ball pool copies.
#include "platform/core/template.h"

class ConstantDataHolders {
public:
    const cv::Template* m_userBall = nullptr;
    const cv::Template* m_opponentBall = nullptr;

    [[nodiscard]] const cv::Template* UserBall() const { return m_userBall; }
    [[nodiscard]] const cv::Template* OpponentBall() const { return m_opponentBall; }
};
