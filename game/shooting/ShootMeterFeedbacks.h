#pragma once
// The meter's feedback pieces: its world-space text and its perfect-shot flash.
#include "platform/core/component.h"

class ShootBarPerfectEffect;
class WorldScaleText;

class ShootMeterFeedbacks : public cv::Component {
public:
    // Authored.
    WorldScaleText* m_worldScaleText = nullptr;
    ShootBarPerfectEffect* m_shootBarPerfectEffect = nullptr;

    [[nodiscard]] ShootBarPerfectEffect* GetPerfectEffect() const { return m_shootBarPerfectEffect; }

protected:
    void start() override;
};
