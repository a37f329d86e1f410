#pragma once
// One comparison row of the versus screen: the user's figure counts up from 0 and takes the
// colour of the comparison (gray equal, green greater, red smaller); the opponent's is shown at
// once.
#include <glm/vec4.hpp>

#include "platform/core/component.h"

class PropHolder;

class VersusPropHolder : public cv::Component {
public:
    glm::vec4 m_green{0.30f, 0.90f, 0.40f, 1.0f};
    glm::vec4 m_red{1.0f, 0.34f, 0.30f, 1.0f};
    glm::vec4 m_gray{0.80f, 0.82f, 0.86f, 1.0f};
    PropHolder* m_playerProp = nullptr;
    PropHolder* m_opponentProp = nullptr;

    void SetTexts(int playerValue, int opponentValue);
    // The opponent's value is below the player's.
    [[nodiscard]] static bool IsPlayerBetterThanOpponent(int playerValue, int opponentValue) {
        return opponentValue < playerValue;
    }
    [[nodiscard]] static bool ArePlayersEqual(int playerValue, int opponentValue) {
        return playerValue == opponentValue;
    }
};
