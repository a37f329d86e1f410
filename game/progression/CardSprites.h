#pragma once
// The player card's pictures and salaries per category group (content/data/card.json): a cover,
// a set of pose pictures and a salary for rookie, regular, pro and legend.
//
// Lookups map Regular1 to the regular entry, Pro1 to the pro entry, Legend1 to the legend entry
// and every other value to the rookie entry: the card only ever shows the first member of a group
// (Card::GetCategoryBasedOnPower), so the other members never reach here from the card.
#include <string>

#include "game/progression/CardScreenShots.h"
#include "game/progression/PlayerCategory.h"
#include "platform/json/forward.h"

class CardSprites {
public:
    // Cover pictures (sprite names).
    std::string m_rookieCard;
    std::string m_regularCard;
    std::string m_proCard;
    std::string m_legendCard;
    // Pose pictures.
    CardScreenShots m_rookieSS;
    CardScreenShots m_regularSS;
    CardScreenShots m_proSS;
    CardScreenShots m_legendSS;
    // Money a season.
    int m_rookieSalary = 0;
    int m_regularSalary = 0;
    int m_proSalary = 0;
    int m_legendSalary = 0;

    [[nodiscard]] int GetSalaryBasedOnCategory(PlayerCategory targetPlayerCategory) const;
    [[nodiscard]] const std::string& GetCoverSpriteBasedOnCategory(PlayerCategory targetPlayerCategory) const;
    // A pose of the group, every one equally likely (the engine's random source); empty when the
    // group has none.
    [[nodiscard]] std::string GetSSSpriteBasedOnCategory(PlayerCategory targetPlayerCategory) const;

    // Every picture named, a salary of at least 0 and a pose list that is not empty per group, or
    // a failure naming the member.
    void read(cv::json::Reader& r);
};
