#pragma once
// The opponents' portraits and looks, with the one used for an opponent that has no entry.
#include <vector>

#include "game/league/OpponentVisualData.h"

class OpponentVisualsData {
public:
    OpponentVisualData _defaultData;
    std::vector<OpponentVisualData> _opponentVisuals;

    // The first entry with that opponent id, or _defaultData.
    [[nodiscard]] const OpponentVisualData& GetOpponentVisual(int id) const;
};
