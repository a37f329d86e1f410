#include "game/presentation/StrikeText.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

void StrikeText::awake() {
    ResetStrike();
    _text = get_component<cv::ui::Text>();
    if (_text) _defaultColor = _text->color();
}

void StrikeText::on_enable() {
    // Resets with every match finish once the match manager raises MatchFinished:
    // _matchFinished = MatchManager::MatchFinished.listen([this] { ResetStrike(); });
}

void StrikeText::on_disable() {
    ResetStrike();
    // _matchFinished.reset();
}

void StrikeText::ResetStrike() {
    _strikeCount = 0;
    TextTween.kill();
    SetUniformScale(0.0f);
}

float StrikeText::GetTargetScale() const {
    const float count = static_cast<float>(_strikeCount);
    return std::min(1.5f, 1.0f + (count - 1.0f) * 0.4f);
}
