/*
 * Hides the meter's world-space text at start, if one is set.
 */
#include "game/shooting/ShootMeterFeedbacks.h"

#include "game/presentation/WorldScaleText.h"

void ShootMeterFeedbacks::start() {
    if (m_worldScaleText) m_worldScaleText->HideText();
}
