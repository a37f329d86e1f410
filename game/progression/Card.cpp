/*
 * Turns the stamina and accuracy upgrades into one rating and pushes everything that follows from
 * it into the labels and pictures. UpdateAllProps() is the single path for this: awake() runs it
 * once, and the subscription held between on_enable() and on_disable() runs it again. The power is
 * worked out in full first, the category follows from the power, and cover, pose and salary follow
 * from the category; only the power label lags behind, as a count. Null scene references are
 * skipped, and an absent upgrader counts as 0.
 */
#include "game/progression/Card.h"

#include <algorithm>
#include <cmath>

#include "game/game_flow/GameManager.h"
#include "game/players/UserTotalPointDataStore.h"
#include "game/presentation/Extensions.h"
#include "game/progression/AccuracyUpgrader.h"
#include "game/progression/CardPowerVisualController.h"
#include "game/progression/CardSprites.h"
#include "game/progression/IntIncreaser.h"
#include "game/progression/PropHolder.h"
#include "game/progression/ShineEffect.h"
#include "game/progression/StaminaUpgrader.h"
#include "platform/ui/image.h"

namespace {

// Rounds up, but a product that only float noise lifts past a whole number (0.7 x 50 read as
// 35.0000006) stays that number. Figures and weights of two decimals never fall this close.
int CeilOfProduct(double value) {
    constexpr double NOISE = 1e-5;
    return static_cast<int>(std::ceil(value - NOISE));
}

double Clamp100(float value) {
    // NaN fails the comparison and becomes 0, as does minus infinity; plus infinity becomes 100.
    // std::clamp would let NaN through, and casting that to int later is undefined.
    if (!std::isfinite(value)) return value > 0.0f ? 100.0 : 0.0;
    return std::clamp(static_cast<double>(value), 0.0, 100.0);
}

}  // namespace

int Card::CalculateGeneralPower(float speed100, float accuracy100) const {
    // The float weight is not exact once widened: at 0.7, stamina 50 gives 15.0000006, which a
    // bare ceil would make 16. Each share is rounded up on its own, so at 0.5 stamina 51 and
    // accuracy 50 give 26 + 25 = 51.
    const double w = m_accuracyEffectOnGeneralPower;
    return CeilOfProduct(Clamp100(speed100) * (1.0 - w)) + CeilOfProduct(Clamp100(accuracy100) * w);
}

PlayerCategory Card::GetCategoryBasedOnPower(int power) {
    // Integer division, so 59 still falls under 5 and 60 is the first under 6.
    switch (power / 10) {
        case 5:
            return PlayerCategory::Regular1;
        case 6:
            return PlayerCategory::Pro1;
        case 7:
        case 8:
        case 9:
        case 10:
            return PlayerCategory::Legend1;
        default:
            return PlayerCategory::Rookie1;
    }
}

void Card::awake() {
    _shineEffect = object().get_component_in_children<ShineEffect>(true);
    UpdateAllProps();
    // Taken after the first refresh has set the category; later refreshes leave it alone, so it
    // can be compared with the current one.
    _oldCategory = _playerCategory;
    if (const AccuracyUpgrader* accuracy = AccuracyUpgrader::Instance(); accuracy && m_accuracyProp)
        m_accuracyProp->SetPropText(accuracy->GetLastBoughtProduct().yield);
    if (const StaminaUpgrader* stamina = StaminaUpgrader::Instance(); stamina && m_staminaProp)
        m_staminaProp->SetPropText(stamina->GetPercentOfStamina());
}

void Card::on_enable() {
    _upgraded = GameManager::OnUpgraded.listen([this] { UpdateAllProps(); });
}

void Card::on_disable() {
    _upgraded.reset();
    if (_powerIncreaser) _powerIncreaser->StopIncrease();
}

void Card::UpdateAllProps() {
    if (_shineEffect) _shineEffect->Shine();

    const AccuracyUpgrader* accuracy = AccuracyUpgrader::Instance();
    const StaminaUpgrader* stamina = StaminaUpgrader::Instance();
    const int a = accuracy ? accuracy->GetPercent() : 0;
    const int s = stamina ? stamina->GetPercentOfStamina() : 0;
    _generalPower = CalculateGeneralPower(static_cast<float>(s), static_cast<float>(a));

    // The count reports neither its start nor anything when it has nowhere to go.
    if (m_generalPowerProp) m_generalPowerProp->SetPropText(0);
    // A count still running from the last refresh would go on writing its own values over the new
    // one.
    if (_powerIncreaser) _powerIncreaser->StopIncrease();
    // The count can outlive the card, so the callback checks this before it touches any member.
    const cv::Lifetime life = lifetime();
    _powerIncreaser = IntIncreaser::Increase(
        0, _generalPower,
        [this, life](int value) {
            if (life.expired()) return;
            if (m_generalPowerProp) m_generalPowerProp->SetPropText(value);
            if (m_cardPowerVisualController) m_cardPowerVisualController->ScaleAnim();
        },
        POWER_COUNT_SECONDS);

    // Uses the final power, not the figure being counted, so the pictures change at once.
    _playerCategory = GetCategoryBasedOnPower(_generalPower);

    if (m_cardSprites) {
        if (m_cardCover)
            m_cardCover->set_sprite(m_cardSprites->GetCoverSpriteBasedOnCategory(_playerCategory));
        // The pose is drawn at random on each refresh and may change even when the category does
        // not.
        if (m_cardSS) m_cardSS->set_sprite(m_cardSprites->GetSSSpriteBasedOnCategory(_playerCategory));
        if (m_salaryProp)
            m_salaryProp->SetPropText(Extensions::ConvertIntToFormattedString(
                m_cardSprites->GetSalaryBasedOnCategory(_playerCategory)));
    }
    if (m_totalPTSProp) m_totalPTSProp->SetPropText(UserTotalPointDataStore::GetTotalPts());
}
