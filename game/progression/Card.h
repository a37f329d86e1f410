#pragma once
// The user's player card on the training screen: cover and pose pictures of the player's
// category, the general power (a 0-100 rating made from the stamina and accuracy upgrades), the
// category's salary, the all-time points and the accuracy and stamina figures.
//
// When created it refreshes (UpdateAllProps) and sets the accuracy and stamina figures, which are
// set only then; while enabled every purchase (GameManager::OnUpgraded) refreshes it again.
#include <memory>

#include "game/progression/PlayerCategory.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class CardPowerVisualController;
class CardSprites;
class IntIncreaser;
class PropHolder;
class ShineEffect;
namespace cv::ui {
class Image;
}

class Card : public cv::Component {
public:
    static constexpr float POWER_COUNT_SECONDS = 1.0f;

    PropHolder* m_accuracyProp = nullptr;
    PropHolder* m_staminaProp = nullptr;
    PropHolder* m_salaryProp = nullptr;
    PropHolder* m_totalPTSProp = nullptr;
    PropHolder* m_generalPowerProp = nullptr;
    cv::ui::Image* m_cardCover = nullptr;
    // The weight of accuracy in the general power; stamina weighs the rest.
    float m_accuracyEffectOnGeneralPower = 0.5f;
    const CardSprites* m_cardSprites = nullptr;
    cv::ui::Image* m_cardSS = nullptr;
    CardPowerVisualController* m_cardPowerVisualController = nullptr;

    // ceil(S (1 - w)) + ceil(A w), S and A each clamped to 0 ... 100 first.
    [[nodiscard]] int CalculateGeneralPower(float speed100, float accuracy100) const;
    // By tens: 5 Regular1, 6 Pro1, 7 to 10 Legend1, anything else Rookie1.
    [[nodiscard]] static ::PlayerCategory GetCategoryBasedOnPower(int power);
    // Shine, general power counted up from 0, category, pictures, salary and all-time points.
    void UpdateAllProps();

    [[nodiscard]] PropHolder* AccuracyProp() const { return m_accuracyProp; }
    [[nodiscard]] PropHolder* StaminaProp() const { return m_staminaProp; }
    [[nodiscard]] ::PlayerCategory PlayerCategory() const { return _playerCategory; }
    void SetPlayerCategory(::PlayerCategory category) { _playerCategory = category; }
    // The category of the first refresh.
    [[nodiscard]] ::PlayerCategory OldCategory() const { return _oldCategory; }
    // The general power of the last refresh (the figure counts up to it).
    [[nodiscard]] int GeneralPower() const { return _generalPower; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    ShineEffect* _shineEffect = nullptr;
    ::PlayerCategory _oldCategory = ::PlayerCategory::Rookie1;
    ::PlayerCategory _playerCategory = ::PlayerCategory::Rookie1;
    int _generalPower = 0;
    std::shared_ptr<IntIncreaser> _powerIncreaser;
    cv::ScopedSubscription _upgraded;
};
