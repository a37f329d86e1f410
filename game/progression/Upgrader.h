#pragma once
// Upgrader<TProduct, T>: the generic upgrade track. T is the concrete track itself (reachable as
// T::Instance()), TProduct the type of its values. T names its traits (UpgradeTrack.h): its store
// key, its rewarded flag and its rewarded video's type.
//
// A track is an ordered list of levels (Products); position 0 is owned from the start and the
// player buys the following levels one at a time. The store keeps only the position of the last
// bought level under UPGRADE_PREF_KEY(), the track's PREF_KEY (missing = 0); prices and values always come
// from the current list, and a stored position beyond it is clamped to the last level (the track reads as
// maxed).
//
// The track also drives its upgrade button: the value label (through SetProp), the price label,
// and one of four looks:
//   active    affordable: enable sprite, interactable, a click buys with money;
//   inactive  not affordable or maxed: disable sprite, not interactable;
//   rewarded  not affordable, but the track's rewarded flag is armed and rewarded upgrades are on:
//             active look with the rewarded marker, a click asks for a rewarded video;
//   limit     the match limit holds: LEVEL_LIMIT_MULTIPLIER x (defeated opponents + 1) levels
//             reached; the overlay shows and a click only says "Play Match To Upgrade More".
// The flag arms (stored 1) whenever the button is refreshed while the next level is affordable,
// so a free level is only offered after the player could once have paid for it.
//
// Lifecycle: the concrete track fills Products in its creation step, then runs this one. While
// enabled the track listens to the level being loaded (full refresh), money changes (look) and
// any purchase (MAX check); it stops when disabled.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/presentation/Singleton.h"
#include "game/progression/Product.h"
#include "game/progression/UpgradeTrack.h"
#include "game/services/RemoteKey.h"
#include "game/services/RewardType.h"
#include "platform/core/event.h"

class CurrencyManager;
class PropHolder;
namespace cv {
class SceneObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace cv

template <typename TProduct, typename T>
class Upgrader : public Singleton<T> {
public:
    static constexpr const char* MAX_TEXT = "MAX";
    static constexpr const char* LOCKED_TEXT = "LOCKED";
    static constexpr const char* MATCH_LIMIT_TEXT = "Play Match To Upgrade More";

    // The traits are checked here, where T is complete: the class body is read while T is still
    // being declared.
    Upgrader() {
        static_assert(HasUpgradePrefKey<T>, "an upgrade track names its level's store key: PREF_KEY");
        static_assert(HasRewardedPref<T>,
                      "an upgrade track names its rewarded flag's store key: REWARDED_PREF");
        static_assert(HasUpgradeRewardType<T>,
                      "an upgrade track names what its rewarded video is for: REWARD_TYPE");
    }

    // Position 0 is the starting level. Never empty once the track is created.
    std::vector<Product<TProduct>> Products;

    // Taken when created (the scene's money store).
    ::CurrencyManager* CurrencyManager = nullptr;

    // Scene values.
    ::PropHolder* PropHolder = nullptr;    // the value label
    cv::ui::Text* m_moneyField = nullptr;  // the price label
    std::string m_enableButtonSprite;      // buyable look
    std::string m_disableButtonSprite;     // not-buyable look
    cv::ui::Button* m_upgradeButton = nullptr;
    cv::SceneObject* m_rewardedText = nullptr;         // shown in the rewarded look only
    cv::SceneObject* m_moneyIcon = nullptr;            // beside the price
    cv::SceneObject* m_matchLimitBacground = nullptr;  // shown while the match limit holds
    cv::ui::Text* m_nextValueField = nullptr;          // what the next level gives ("-> 11"), empty at MAX

    // --- Queries (each reads the store afresh).
    [[nodiscard]] std::string_view UPGRADE_PREF_KEY() const { return T::PREF_KEY; }
    // The stored position clamped to 0 ... Products.size() - 1.
    [[nodiscard]] int GetLastBoughtProductIndex() const;
    [[nodiscard]] const Product<TProduct>& GetLastBoughtProduct() const;
    [[nodiscard]] int GetNextProductIndex() const { return GetLastBoughtProductIndex() + 1; }
    [[nodiscard]] bool IsReachMax() const;
    // The next level, or the current one when every level is bought.
    [[nodiscard]] const Product<TProduct>& GetNextProduct() const;
    [[nodiscard]] bool CanPlayerAffordNextPrice() const;
    [[nodiscard]] const Product<TProduct>& GetDefaultProduct() const { return Product0(); }
    [[nodiscard]] const Product<TProduct>& GetFirstProduct() const { return Product0(); }
    // The level before the current one, or the current one at the start.
    [[nodiscard]] const Product<TProduct>& GetPreviousProduct() const;
    // Levels 0 ... current, in list order.
    [[nodiscard]] std::vector<Product<TProduct>> GetAllBoughtProduct() const;
    [[nodiscard]] bool IsLastProductYieldDefault() const { return GetLastBoughtProductIndex() == 0; }
    // 0 at the starting level; otherwise how many of the following levels the balance pays for
    // one after another.
    [[nodiscard]] int GetAvailableProductCount() const;
    // The remote text of `upgradeKey` (versioned, default empty) split at ';'; none when blank.
    [[nodiscard]] static std::optional<std::vector<std::string>> SplitData(RemoteKey upgradeKey);
    [[nodiscard]] bool IsLocked() const { return _isLocked; }
    // The money still lacking for the next level; 0 when it is affordable, maxed or locked.
    [[nodiscard]] int GetMissingMoney() const;
    // "\u2192 11": the next level's value as the value label writes it; empty when maxed.
    [[nodiscard]] std::string NextValueText() const;
    [[nodiscard]] bool IsRewardActive() const { return _isRewardActive; }

    // --- Commands.
    // Buys the next level with money (a silent no-op when maxed or unaffordable), or asks for a
    // rewarded video and buys it when the video is watched.
    virtual void Upgrade(bool isRewarded);
    // Applies the match limit to the button; true while it holds.
    bool CheckMatchLimit();
    // The button's look for an affordable (enable) or unaffordable next level; moneyUpdate is not
    // used.
    void SetButtonVisual(bool enable, bool moneyUpdate);
    void SetActiveView();
    void SetInactiveView();
    void SetRewardedView();
    void SetActiveButtonBasedOnMoney();
    void DisableButtonIfReachMax();
    void InitUpgrader();
    void SetButtonEvent();
    void MarkButtonAsMax();
    void LockButtonManually();
    // Clears the lock only; the next refresh gives the button its look again.
    void UnlockButtonManually() { _isLocked = false; }
    void OnUpgradeVisualUpdate();
    void SaveLastBoughtProduct(int lastProduct);
    // Price label: the product's price in plain digits.
    void SetMoneyField(const Product<TProduct>& product);
    // Value label: the yield's text (every track replaces it with SetProp).
    virtual void SetYieldField(const Product<TProduct>& product);
    // Writes the list, "price yield" per line, to the log.
    void ToJson() const;

protected:
    // Writes the value label from the current level.
    virtual void SetProp() = 0;
    // A level's value as the value label writes it.
    [[nodiscard]] virtual std::string FormatYield(const TProduct& yield) const;
    // The creation step: concrete tracks fill Products first, then call this.
    void awake() override;
    void on_enable() override;
    void on_disable() override;

    bool _isRewardActive = false;
    bool _isLocked = false;
    cv::ui::Image* _buttonImage = nullptr;

private:
    const Product<TProduct>& Product0() const;
    // The level change of both ways of buying; `remainingMoney` is the balance it started from.
    void UpgradeInternal(int remainingMoney);
    void UpgradeRewarded();
    // Replaces every click action of the button by `action`.
    void SetClick(std::function<void()> action);
    void SetInteractable(bool value);
    void SetPriceLabel(std::string_view text);
    void SetNextValueField();

    cv::ScopedSubscription _levelLoaded;
    cv::ScopedSubscription _moneyUpdate;
    cv::ScopedSubscription _upgraded;
    cv::ScopedSubscription _click;
};
