/*
 * Finds an opponent's look by linear search; the returned reference points into this object.
 */
#include "game/league/OpponentVisualsData.h"

const OpponentVisualData& OpponentVisualsData::GetOpponentVisual(int id) const {
    for (const OpponentVisualData& data : _opponentVisuals) {
        if (data.id == id) return data;
    }
    return _defaultData;
}
