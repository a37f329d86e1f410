/*
 * Sells the levels of one upgrade track and keeps its button in step with the store, the money and
 * the rewarded video. Progress is the last bought index in the store, and the queries derive from
 * it. InitUpgrader paints everything when a level loads; later money changes and purchases repaint
 * through SetActiveButtonBasedOnMoney and DisableButtonIfReachMax. SetButtonVisual picks the look,
 * and each clickable look installs its own click, which leads to a paid purchase, a video or the
 * limit message. Both ways of buying end in UpgradeInternal. awake has to run before any of this,
 * as it finds the money store and guarantees one level.
 */
#include "game/progression/Upgrader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/OpponentTeamManager.h"
#include "game/players/PlayerAnimationController.h"
#include "game/players/UserPlayer.h"
#include "game/presentation/HoveringTextCanvasController.h"
#include "game/progression/AccuracyUpgrader.h"
#include "game/progression/CurrencyCanvasController.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/IncomeUpgrader.h"
#include "game/progression/PropHolder.h"
#include "game/progression/StaminaUpgrader.h"
#include "game/progression/UpgradeButtonModeManager.h"
#include "game/progression/UpgradeCanvasController.h"
#include "game/services/AdManager.h"
#include "game/services/AdUtility.h"
#include "game/services/OrvellEvents.h"
#include "game/services/PlayerAction.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/SoundManager.h"
#include "game/services/TapticBrask.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

template <typename TProduct>
std::string YieldText(TProduct yield) {
    return fmt::format("{}", yield);
}

void SetActive(cv::SceneObject* object, bool active) {
    if (object) object->set_active(active);
}

// The canvas holds the value-label colours; none when the tracks stand without it.
UpgradeCanvasController* Canvas() {
    // Looked up on each call, so no pointer to the canvas is kept that could outlive it.
    return cv::Engine::exists() ? cv::Engine::current().scene().find_first<UpgradeCanvasController>()
                                : nullptr;
}

}  // namespace

// --- Queries.

template <typename TProduct, typename T>
const Product<TProduct>& Upgrader<TProduct, T>::Product0() const {
    // Static, so that the returned reference stays valid when there is no list to point into.
    static const Product<TProduct> none{};
    return Products.empty() ? none : Products.front();
}

template <typename TProduct, typename T>
int Upgrader<TProduct, T>::GetLastBoughtProductIndex() const {
    // An empty list would give -1, and std::clamp needs an upper bound that is not below the lower
    // one.
    const int last = std::max(static_cast<int>(Products.size()) - 1, 0);
    // A missing key reads as 0, so the first level counts as owned from the start. A saved index
    // can exceed a list that has become shorter: 12 with 10 levels reads as 9.
    return std::clamp(cv::Store::current().get_int(UPGRADE_PREF_KEY(), 0), 0, last);
}

template <typename TProduct, typename T>
const Product<TProduct>& Upgrader<TProduct, T>::GetLastBoughtProduct() const {
    if (Products.empty()) return Product0();
    return Products[static_cast<std::size_t>(GetLastBoughtProductIndex())];
}

template <typename TProduct, typename T>
bool Upgrader<TProduct, T>::IsReachMax() const {
    return GetNextProductIndex() >= static_cast<int>(Products.size());
}

template <typename TProduct, typename T>
const Product<TProduct>& Upgrader<TProduct, T>::GetNextProduct() const {
    // At the top this returns the level already owned, so its price is no offer. Callers that sell
    // must test IsReachMax too, because CanPlayerAffordNextPrice can still be true there.
    if (IsReachMax()) return GetLastBoughtProduct();
    return Products[static_cast<std::size_t>(GetNextProductIndex())];
}

template <typename TProduct, typename T>
bool Upgrader<TProduct, T>::CanPlayerAffordNextPrice() const {
    return ::CurrencyManager::GetMoneyAmount() >= GetNextProduct().price;
}

template <typename TProduct, typename T>
const Product<TProduct>& Upgrader<TProduct, T>::GetPreviousProduct() const {
    const int index = GetLastBoughtProductIndex();
    // The first level has nothing before it and stands in as its own predecessor.
    if (index == 0) return GetLastBoughtProduct();
    return Products[static_cast<std::size_t>(index - 1)];
}

template <typename TProduct, typename T>
std::vector<Product<TProduct>> Upgrader<TProduct, T>::GetAllBoughtProduct() const {
    if (Products.empty()) return {};
    // One past the last bought level: index 2 copies the first three.
    const auto end = Products.begin() + GetLastBoughtProductIndex() + 1;
    return {Products.begin(), end};
}

template <typename TProduct, typename T>
int Upgrader<TProduct, T>::GetAvailableProductCount() const {
    const int index = GetLastBoughtProductIndex();
    if (index == 0) return 0;
    std::int64_t left = ::CurrencyManager::GetMoneyAmount();
    int count = 0;
    // Levels sell in order, so the walk ends at the first one the remaining money cannot cover,
    // even if a later one is cheaper. With 100 and next prices 30, 50 and 40, the money falls to
    // 70, then 20, and the count is 2.
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < Products.size(); ++i) {
        if (Products[i].price > left) break;
        left -= Products[i].price;
        ++count;
    }
    return count;
}

template <typename TProduct, typename T>
int Upgrader<TProduct, T>::GetMissingMoney() const {
    // A locked or finished track has nothing to save for, so it reports no money missing.
    if (_isLocked || IsReachMax()) return 0;
    // Worked out in 64 bits so that the subtraction cannot overflow. A price of 100 against 65
    // gives 35; a balance above the price would go negative and is raised to 0.
    const std::int64_t missing =
        static_cast<std::int64_t>(GetNextProduct().price) - ::CurrencyManager::GetMoneyAmount();
    return static_cast<int>(std::clamp<std::int64_t>(missing, 0, INT32_MAX));
}

template <typename TProduct, typename T>
std::string Upgrader<TProduct, T>::FormatYield(const TProduct& yield) const {
    return YieldText(yield);
}

template <typename TProduct, typename T>
std::string Upgrader<TProduct, T>::NextValueText() const {
    if (IsReachMax()) return {};
    return "\u2192 " + FormatYield(GetNextProduct().yield);
}

template <typename TProduct, typename T>
std::optional<std::vector<std::string>> Upgrader<TProduct, T>::SplitData(RemoteKey upgradeKey) {
    const std::string text = RemoteConfigUtility::GetInstance().GetRemoteWithKey(upgradeKey, "", true);
    // Blank text gives no value at all, which a caller can tell apart from a list with one part.
    if (text.find_first_not_of(" \t\r\n\f\v") == std::string::npos) return std::nullopt;
    // Empty parts are kept, so positions hold: "5;;7" gives three parts, and a trailing semicolon
    // adds an empty last one.
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(';'); at != std::string::npos; at = text.find(';', from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

// --- Buying.

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::Upgrade(bool isRewarded) {
    if (isRewarded) {
        UpgradeRewarded();
        return;
    }
    // Both tests are needed: at the top the price compared is that of the owned level, which the
    // user may well afford.
    if (IsReachMax() || !CanPlayerAffordNextPrice()) return;
    if (!CurrencyManager) {
        cv::log::error("{} on '{}' has no money store; the level is not sold", ReadableTypeName(typeid(T)),
                       this->object().name());
        return;
    }
    // Read before the price is taken, since the event and the money animation both start from the
    // old balance.
    const int before = ::CurrencyManager::GetMoneyAmount();
    {
        // The level, the upgrade count and the price are one purchase: a kill between them must
        // not leave a level that was never paid for.
        PlayerAction purchase;
        // Must come before the charge. It saves the new index, so GetLastBoughtProduct below is
        // the level being sold; the other way round the user would pay the price of the level
        // already owned.
        UpgradeInternal(before);
        CurrencyManager->UpdateMoneyAmount(-GetLastBoughtProduct().price, SourceType::upgrade_cost, false);
    }
    // Kept outside the block, so the purchase is finished before the money counts down or an ad
    // opens.
    if (CurrencyCanvasController* currency = CurrencyCanvasController::Instance())
        currency->UpdateMoneyUIWithAnim(before);
    if (RemoteConfigUtility::GetInstance().GetRemoteBoolWithKey(RemoteKey::INTER_UPGRADE, true, true))
        AdManager::DisplayInterstitial();
}

// Grants the next level without charging for it; Upgrade takes the money itself and the rewarded
// path takes none. Callers check IsReachMax first and hold a PlayerAction open around the call.
template <typename TProduct, typename T>
void Upgrader<TProduct, T>::UpgradeInternal(int remainingMoney) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundManager::AudioType::Buy);
    const ::UserPlayer* user = StateMachine::Instance ? StateMachine::Instance->UserPlayer : nullptr;
    if (PlayerAnimationController* animation = user ? user->PlayerAnimationController() : nullptr)
        animation->PlayUpgrade();
    const int index = GetLastBoughtProductIndex() + 1;
    SaveLastBoughtProduct(index);
    // The index is already saved, so the next product is the one after the level just bought. On
    // the last level this writes an owned level's price, which the max label replaces when
    // Upgraded is raised below; the labels therefore have to be set before it.
    SetMoneyField(GetNextProduct());
    SetYieldField(GetLastBoughtProduct());
    SetNextValueField();
    // The upgrade screen counts the purchase from this event, so it has to be raised while the
    // caller's PlayerAction is open for the count to be saved with the level.
    GameManager::Upgraded();
    // The event reports the balance the purchase started from, once the purchase has committed.
    PlayerAction::AfterCommit([category = this->object().name(), index, remainingMoney] {
        OrvellEvents::UpgradeButtonPressed(category, std::to_string(index), remainingMoney);
    });
    TapticBrask::Medium();
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::UpgradeRewarded() {
    AdUtility* ads = AdUtility::Instance;
    if (!ads) {
        cv::log::error("{} on '{}' finds no AdUtility; no rewarded upgrade", ReadableTypeName(typeid(T)),
                       this->object().name());
        return;
    }
    // The video may outlast the track (a level switch): every callback checks it is still there.
    const cv::Lifetime life = this->lifetime();
    const auto usable = [this, life] {
        if (!life.expired()) SetInteractable(true);
    };
    // The first callback switches the button off so that a second tap cannot ask for another
    // video. The three usable ones switch it back on without a reward, and the last one grants the
    // level.
    ads->DisplayRewarded(
        T::REWARD_TYPE,
        [this, life] {
            if (!life.expired()) SetInteractable(false);
        },
        usable, usable, usable,
        [this, life] {
            if (life.expired()) return;
            SetInteractable(true);
            // The spent flag, the level and the upgrade count are saved together.
            PlayerAction reward;
            // Cleared before the look is chosen: without money for the next level, SetRewardedView
            // then finds no flag and offers no second video. With enough money SetButtonVisual
            // arms the flag again.
            UpgradeButtonModeManager::UpdateRewardedMode<T>(false);
            SetButtonVisual(CanPlayerAffordNextPrice(), false);
            // A level bought another way while the video ran may have maxed the track.
            if (!IsReachMax()) UpgradeInternal(::CurrencyManager::GetMoneyAmount());
        });
}

// --- The button.

template <typename TProduct, typename T>
bool Upgrader<TProduct, T>::CheckMatchLimit() {
    const OpponentTeamManager* league = OpponentTeamManager::Instance();
    const int defeated = league ? league->GetDefeatedPlayerCount() : 0;
    const float multiplier = RemoteConfigUtility::GetInstance().GetRemoteFloatWithKey(
        RemoteKey::LEVEL_LIMIT_MULTIPLIER, 5000.0f, true);
    // The limit grows with each defeated opponent. With a multiplier of 5 and none defeated it is
    // 5, so the level at index 5 is refused; after one win over an opponent it is 10.
    if (multiplier * static_cast<float>(defeated + 1) <= static_cast<float>(GetNextProductIndex())) {
        SetInactiveView();
        // SetInactiveView has just switched the button off; it must take taps again for the
        // message below to be heard.
        SetInteractable(true);
        SetActive(m_matchLimitBacground, true);
        SetActive(m_moneyIcon, false);
        if (m_moneyField) m_moneyField->object().set_active(false);
        if (_buttonImage) _buttonImage->set_sprite(m_disableButtonSprite);
        SetClick([] {
            if (HoveringTextCanvasController* message = HoveringTextCanvasController::Instance)
                message->PlayAnimation(MATCH_LIMIT_TEXT);
        });
        return true;
    }
    // Undoes the limit look, because the icon and the price stay hidden from an earlier call until
    // they are shown again.
    SetActive(m_matchLimitBacground, false);
    SetActive(m_moneyIcon, true);
    if (m_moneyField) m_moneyField->object().set_active(true);
    return false;
}

// Chooses between four looks: match limit, buyable, video offer and inactive. The limit is tested
// first and overrides the others, whatever enable says.
template <typename TProduct, typename T>
void Upgrader<TProduct, T>::SetButtonVisual(bool enable, bool /*moneyUpdate*/) {
    // Hidden up front, as SetRewardedView is the one look that shows it again.
    SetActive(m_rewardedText, false);
    if (CheckMatchLimit()) return;
    // Having had enough money once arms the flag, so a video can be offered later when the money
    // runs short. The nested call finds the flag set and does not nest further. Control then goes
    // on with the caller's own enable, so false still ends in the rewarded or inactive look.
    if (!UpgradeButtonModeManager::IsUpgradeRewarded<T>() && CanPlayerAffordNextPrice()) {
        UpgradeButtonModeManager::UpdateRewardedMode<T>(true);
        SetButtonVisual(true, false);
    }
    if (enable) {
        SetActiveView();
    } else {
        SetRewardedView();
    }
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::SetActiveView() {
    if (UpgradeCanvasController* canvas = Canvas(); canvas && PropHolder && PropHolder->GetPropTMP())
        PropHolder->GetPropTMP()->set_color(canvas->EnableTextColor);
    if (_buttonImage) _buttonImage->set_sprite(m_enableButtonSprite);
    SetInteractable(true);
    SetClick([this] { Upgrade(false); });
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::SetInactiveView() {
    // The click is left as it was; the button is merely switched off, so whoever enables it again
    // after this look has to set the click that should run.
    if (UpgradeCanvasController* canvas = Canvas(); canvas && PropHolder && PropHolder->GetPropTMP())
        PropHolder->GetPropTMP()->set_color(canvas->DisableTextColor);
    if (_buttonImage) _buttonImage->set_sprite(m_disableButtonSprite);
    SetInteractable(false);
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::SetRewardedView() {
    SetInteractable(false);
    // A video is offered when a level is left, the flag is armed and the remote switch is on;
    // failing one of these, the button goes inactive.
    if (IsReachMax() || !UpgradeButtonModeManager::IsUpgradeRewarded<T>() || !_isRewardActive) {
        SetInactiveView();
        return;
    }
    SetActiveView();
    SetActive(m_rewardedText, true);
    SetInteractable(true);
    // Has to follow SetActiveView, which installs the paid purchase as the click; this replaces it
    // with the video.
    SetClick([this] { Upgrade(true); });
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::SetActiveButtonBasedOnMoney() {
    if (_isLocked || IsReachMax()) return;
    SetButtonVisual(CanPlayerAffordNextPrice(), true);
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::DisableButtonIfReachMax() {
    if (_isLocked || !IsReachMax()) return;
    MarkButtonAsMax();
    // Passing false leads to SetRewardedView, which turns a finished track inactive even when the
    // money would cover the price shown. The match limit look can still take precedence.
    SetButtonVisual(false, false);
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::InitUpgrader() {
    // The price is written first and the max check comes last, since SetMoneyField would overwrite
    // the max label with a number.
    SetYieldField(GetLastBoughtProduct());
    SetMoneyField(GetNextProduct());
    SetNextValueField();
    SetActiveButtonBasedOnMoney();
    SetButtonEvent();
    DisableButtonIfReachMax();
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::SetButtonEvent() {
    SetClick([this] {
        Upgrade(false);
        TapticBrask::Medium();
    });
    // Runs after SetClick because the limit, buyable and video looks replace that click with their
    // own; the inactive look leaves it in place.
    SetButtonVisual(CanPlayerAffordNextPrice(), false);
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::MarkButtonAsMax() {
    SetPriceLabel(MAX_TEXT);
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::LockButtonManually() {
    // Set first, so that later money updates and max checks return early and cannot bring the
    // button back. The label is written after the look for the same result on screen.
    _isLocked = true;
    SetInteractable(false);
    SetButtonVisual(false, false);
    SetPriceLabel(LOCKED_TEXT);
    // The look above may have offered a video; a locked button takes nothing.
    SetInteractable(false);
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::OnUpgradeVisualUpdate() {
    SetButtonVisual(CanPlayerAffordNextPrice(), false);
    SetProp();
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::SaveLastBoughtProduct(int lastProduct) {
    static_cast<void>(cv::Store::current().set_int(UPGRADE_PREF_KEY(), lastProduct));
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::SetMoneyField(const Product<TProduct>& product) {
    SetPriceLabel(std::to_string(product.price));
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::SetYieldField(const Product<TProduct>& product) {
    if (PropHolder) PropHolder->SetPropText(YieldText(product.yield));
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::ToJson() const {
    std::string text = "price yield\n";
    for (const Product<TProduct>& p : Products) text += fmt::format("{0} {1}\n", p.price, p.yield);
    cv::log::info("{}", text);
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::SetClick(std::function<void()> action) {
    if (!m_upgradeButton) return;
    // Clears every listener of the button, not just the track's own, so that one tap runs one
    // action after any number of repaints.
    m_upgradeButton->on_click().clear();
    const cv::Lifetime life = this->lifetime();
    // The actions capture this, and the button may outlive the track; the lifetime test keeps a
    // late click from reaching a destroyed object.
    _click = m_upgradeButton->on_click().listen([life, run = std::move(action)] {
        if (!life.expired()) run();
    });
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::SetInteractable(bool value) {
    if (m_upgradeButton) m_upgradeButton->set_interactable(value);
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::SetPriceLabel(std::string_view text) {
    if (m_moneyField) m_moneyField->set_text(text);
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::SetNextValueField() {
    if (m_nextValueField) m_nextValueField->set_text(NextValueText());
}

// --- Lifecycle.

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::awake() {
    if (Products.empty()) {
        cv::log::error("{} on '{}' has no levels; it holds only a free starting level",
                       ReadableTypeName(typeid(T)), this->object().name());
        // Keeps the list from being empty, so index 0 is a real level for the queries and labels.
        Products.push_back({});
    }
    CurrencyManager = ::CurrencyManager::Instance();
    _buttonImage = m_upgradeButton ? m_upgradeButton->template get_component<cv::ui::Image>() : nullptr;
    // Read once here, so a change of the remote value reaches the button when a new track object
    // wakes.
    _isRewardActive = RemoteConfigUtility::GetInstance().GetRemoteBoolWithKey(
        RemoteKey::UPGRADE_REWARD_ACTIVE, false, false);
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::on_enable() {
    // Enabling paints nothing by itself: the full setup waits for the next loaded level, while
    // money changes and purchases repaint in between.
    _levelLoaded = GameManager::OnLevelLoaded.listen([this] { InitUpgrader(); });
    _moneyUpdate = ::CurrencyManager::MoneyUpdate.listen([this] { SetActiveButtonBasedOnMoney(); });
    _upgraded = GameManager::OnUpgraded.listen([this] { DisableButtonIfReachMax(); });
}

template <typename TProduct, typename T>
void Upgrader<TProduct, T>::on_disable() {
    // A disabled track hears none of the three events, so its labels and look stay as they were.
    _levelLoaded.reset();
    _moneyUpdate.reset();
    _upgraded.reset();
}

// The member bodies are in this source file, so a new track class needs a line here, with its
// yield type matching its product list.
template class Upgrader<float, StaminaUpgrader>;
template class Upgrader<int, IncomeUpgrader>;
template class Upgrader<int, AccuracyUpgrader>;
