#pragma once
// One player's heading on the versus screen: the category name and the player's name.
#include <string_view>

#include "platform/core/component.h"

namespace cv::ui {
class Text;
}

class VersusUIPlayerInfo : public cv::Component {
public:
    cv::ui::Text* m_playerLevel = nullptr;
    cv::ui::Text* m_playerName = nullptr;
    cv::ui::Text* m_playerRank = nullptr;

    // The level and name texts; the rank and the colour are kept for callers and not shown.
    void SetTexts(std::string_view playerLevel, std::string_view playerName, int playerRank,
                  std::string_view hexadecimal);
};
