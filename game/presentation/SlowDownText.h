#pragma once
// The exhaustion warning: grows in, then pulses between 1 and m_targetScale until hidden.
#include "game/presentation/AnimatedText.h"

class SlowDownText : public AnimatedText {
public:
    float m_targetScale = 1.2f;

    void ShowText() override;
    void HideText() override;

protected:
    void awake() override { HideText(); }
};
