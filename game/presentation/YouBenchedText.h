#pragma once
// The "benched" notice of a match. Nothing shows it today; every match finish hides it.
#include "game/presentation/AnimatedText.h"
#include "platform/core/event.h"

class YouBenchedText : public AnimatedText {
public:
    float m_targetScale = 1.0f;

    void ShowText() override;
    void HideText() override;

protected:
    void awake() override { HideText(); }
    void on_enable() override;
    void on_disable() override;

private:
    cv::ScopedSubscription _matchFinished;
};
