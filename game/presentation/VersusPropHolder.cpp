/*
 * Writes both figures of a comparison row and colours the player's: 62 against 60 is green, 60
 * against 62 red.
 */
#include "game/presentation/VersusPropHolder.h"

#include "game/progression/PropHolder.h"
#include "platform/ui/text.h"

void VersusPropHolder::SetTexts(int playerValue, int opponentValue) {
    if (m_playerProp) m_playerProp->SetPropTextWithIncreaser(0, playerValue);
    if (m_opponentProp) m_opponentProp->SetPropText(opponentValue);
    cv::ui::Text* label = m_playerProp ? m_playerProp->GetPropTMP() : nullptr;
    if (!label) return;
    // Equality is tested first, because the strict comparison after it would send a tie to red.
    if (ArePlayersEqual(playerValue, opponentValue))
        label->set_color(m_gray);
    else if (IsPlayerBetterThanOpponent(playerValue, opponentValue))
        label->set_color(m_green);
    else
        label->set_color(m_red);
}
