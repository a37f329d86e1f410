#pragma once
// UpgradeCardNudge: the answer to a tap on an upgrade card that cannot be bought yet. The card's
// button ignores the click while it is not interactable; this component on the same object still
// hears it, shakes the card sideways and says how much money is missing ("Need 35 more").
//
// It only speaks for a press made while the button was not interactable and when the track
// reports money missing, so a card that sells (with money or a video) or says its match limit
// keeps its own click, and the purchase that empties the purse is not answered with a shake.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/pointer_events.h"

namespace cv::ui {
class Button;
class RectTransform;
}  // namespace cv::ui

class UpgradeCardNudge : public cv::Component,
                         public cv::ui::PointerDownHandler,
                         public cv::ui::PointerClickHandler {
public:
    static constexpr float ShakeSeconds = 0.35f;
    static constexpr float ShakeDistance = 18.0f;  // canvas units, the first swing
    static constexpr int ShakeSwings = 4;

    // Scene values: the card's button and the money its track still lacks (0: nothing lacks).
    cv::ui::Button* Button = nullptr;
    std::function<int()> MissingMoney;

    // "Need 35 more".
    [[nodiscard]] static std::string NeedText(int missing);

    void on_pointer_down(const cv::ui::PointerEventData& data) override;
    void on_pointer_click(const cv::ui::PointerEventData& data) override;

    // While the card swings.
    [[nodiscard]] bool IsShaking() const { return _shake.is_active(); }

protected:
    void awake() override;
    void on_disable() override;

private:
    void Shake();
    void StopShake();

    cv::ui::RectTransform* _rect = nullptr;
    float _restX = 0.0f;
    bool _pressedWhileBlocked = false;
    cv::Tween _shake;
};
