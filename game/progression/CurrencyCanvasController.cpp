/*
 * Shows the stored balance, either at once or as a swell with a counting label, and wires the
 * settings button on each Show(). Both update methods read the balance from the store themselves,
 * so the change must be stored before they are called.
 */
#include "game/progression/CurrencyCanvasController.h"

#include <string>

#include "game/presentation/SettingsUIController.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/IntIncreaser.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void CurrencyCanvasController::awake() {
    CanvasController::awake();
    _currencyManager = CurrencyManager::Instance();
}

void CurrencyCanvasController::Show(std::function<void()> onComplete) {
    if (SettingsButton) {
        // Show() can run many times; without the clear each run would add another listener. It
        // also drops whatever else was bound to this button.
        SettingsButton->on_click().clear();
        _settingsClick = SettingsButton->on_click().listen([] {
            if (SettingsUIController* settings = SettingsUIController::Instance()) settings->Show();
        });
    }
    CanvasController::Show(std::move(onComplete));
}

void CurrencyCanvasController::SetLabel(int amount) {
    if (m_moneyField) m_moneyField->set_text(std::to_string(amount));
}

void CurrencyCanvasController::UpdateMoneyUI() {
    SetLabel(CurrencyManager::GetMoneyAmount());
}

void CurrencyCanvasController::UpdateMoneyUIWithAnim(int beforeAmount) {
    // Stops either half of a running swell; the new one grows from the scale it had reached.
    _swellTween.kill();
    if (m_moneyBgTransform) {
        cv::Transform* background = m_moneyBgTransform;
        _swellTween = cv::tween::scale(*background, glm::vec3(SWELL_SCALE), SWELL_HALF_SECONDS)
                          .on_complete([this, background] {
                              // Kept in the same member, so IsSwelling() covers the shrinking half
                              // and a new change can stop it.
                              _swellTween =
                                  cv::tween::scale(*background, glm::vec3(1.0f), SWELL_HALF_SECONDS);
                          });
    }
    // Not kept: a new change counts beside a running count, and the later reports win.
    const cv::Lifetime life = lifetime();
    // When beforeAmount equals the balance nothing is reported and the label stays as it is.
    static_cast<void>(IntIncreaser::Increase(
        beforeAmount, CurrencyManager::GetMoneyAmount(),
        [this, life](int value) {
            if (!life.expired()) SetLabel(value);
        },
        COUNT_SECONDS));
}
