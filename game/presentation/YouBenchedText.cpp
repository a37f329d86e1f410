#include "game/presentation/YouBenchedText.h"

#include "platform/core/scene_object.h"
#include "platform/tween/tweens.h"

void YouBenchedText::ShowText() {
    TextTween = cv::tween::scale_uniform(transform(), m_targetScale, m_duration).set_ease(m_animEase);
}

void YouBenchedText::HideText() {
    SetUniformScale(0.0f);
    TextTween.kill();
}

void YouBenchedText::on_enable() {
    // Hidden at every match finish once the match manager raises MatchFinished:
    // _matchFinished = MatchManager::MatchFinished.listen([this] { HideText(); });
}

void YouBenchedText::on_disable() {
    HideText();
    // _matchFinished.reset();
}
