#pragma once
// A zone's shoot-meter settings. The meter reads only PerfectHeight: the perfect band's vertical
// scale while the zone is current.
class ShootBarProperties {
public:
    float m_yellowPosY = 0.0f;
    float m_initialHeight = 0.0f;
    float m_perfectHeight = 1.0f;

    float YellowPosY() const { return m_yellowPosY; }
    float InitialHeight() const { return m_initialHeight; }
    float PerfectHeight() const { return m_perfectHeight; }
};
