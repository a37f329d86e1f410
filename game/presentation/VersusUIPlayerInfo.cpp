/*
 * Writes the level and name into whichever labels are set, leaving the rank label untouched.
 */
#include "game/presentation/VersusUIPlayerInfo.h"

#include "platform/ui/text.h"

void VersusUIPlayerInfo::SetTexts(std::string_view playerLevel, std::string_view playerName,
                                  int /*playerRank*/, std::string_view /*hexadecimal*/) {
    if (m_playerLevel) m_playerLevel->set_text(playerLevel);
    if (m_playerName) m_playerName->set_text(playerName);
}
