#pragma once
// The money counter at the top of the screen, with the button that opens the settings panel.
// A change can swell the counter and count its label from the old balance to the new one.
#include <memory>

#include "game/presentation/CanvasController.h"
#include "platform/core/event.h"
#include "platform/tween/tween.h"

class CurrencyManager;
namespace cv {
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace cv

class CurrencyCanvasController : public CanvasController<CurrencyCanvasController> {
public:
    static constexpr float SWELL_SCALE = 1.3f;
    static constexpr float SWELL_HALF_SECONDS = 0.25f;
    static constexpr float COUNT_SECONDS = 0.5f;

    // Scene values.
    cv::ui::Text* m_moneyField = nullptr;
    cv::Transform* m_moneyBgTransform = nullptr;
    cv::ui::Button* SettingsButton = nullptr;

    // Binds the settings button to the settings panel (one action), then shows the counter.
    void Show(std::function<void()> onComplete = {}) override;
    // The balance at once, as plain digits.
    void UpdateMoneyUI();
    // Swells the counter and counts the label from beforeAmount to the balance in 0.5 s.
    void UpdateMoneyUIWithAnim(int beforeAmount);

    [[nodiscard]] bool IsSwelling() const { return _swellTween.is_active(); }

protected:
    void awake() override;

private:
    void SetLabel(int amount);

    CurrencyManager* _currencyManager = nullptr;
    cv::Tween _swellTween;
    cv::ScopedSubscription _settingsClick;
};
