/*
 * Drives the meter from one fill value: each charging step raises the fill image, then derives the
 * click, the marker's height and the haptic pulse from it. Visibility is separate and lives in the
 * canvas group's alpha, which a tween fades. Zone changes arrive through two subscriptions held
 * while enabled, one resizing the perfect band and one hiding the bar. Authored references may be
 * null, and the methods then skip the part concerned or return 0.
 */
#include "game/shooting/ShootBarCanvasController.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "game/coach_schedule/ShootBarProperties.h"
#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/progression/ShineEffect.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "game/services/SoundManager.h"
#include "game/services/TapticBrask.h"
#include "game/shooting/ShootBarPerfectEffect.h"
#include "game/shooting/ShootBarTriggerFollower.h"
#include "game/shooting/ShootMeterFeedbacks.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

constexpr std::string_view LOG_ORIGIN = "[SHOOT_BAR]";

// The remote mode index, truncated; anything that names no mode keeps pulses on hold.
ShootBarCanvasController::TapticType ModeOf(float index) {
    using TapticType = ShootBarCanvasController::TapticType;
    // Compared as doubles, never cast to int, so a huge or NaN value falls through to the error
    // instead of an undefined conversion. 1.7 gives onStartEnd, 2.0 names no mode.
    const double truncated = std::trunc(static_cast<double>(index));
    if (truncated == static_cast<double>(TapticType::onHold)) return TapticType::onHold;
    if (truncated == static_cast<double>(TapticType::onStartEnd)) return TapticType::onStartEnd;
    cv::log::error("{} TAPTIC_TYPE_INDEX {} names no haptic mode; pulses stay on hold.", LOG_ORIGIN, index);
    return TapticType::onHold;
}

ShootBarPerfectEffect* PerfectEffectOf(const ShootMeterFeedbacks* feedbacks) {
    return feedbacks ? feedbacks->GetPerfectEffect() : nullptr;
}

}  // namespace

void ShootBarCanvasController::awake() {
    // Must come first: HideBar does nothing without the group.
    _canvasGroup = get_component<cv::ui::CanvasGroup>();
    ResetBar();
    HideBar();
}

void ShootBarCanvasController::on_enable() {
    _zoneChangedArea = ShootZoneManager::ZoneChanged.listen([this] { SetPerfectAreaBasedOnZone(); });
    _zoneChangedHide = ShootZoneManager::ZoneChanged.listen([this] { HideBarInstant(); });
}

void ShootBarCanvasController::on_disable() {
    // A fade cut short here leaves the alpha where it stood.
    _canvasAlphaTween.kill();
    _zoneChangedArea.reset();
    _zoneChangedHide.reset();
}

void ShootBarCanvasController::start() {
    if (m_shineEffect) m_shineEffect->ShineLoop();
    // Sets the band for the zone already current, since the subscription reports only later
    // changes.
    SetPerfectAreaBasedOnZone();
    auto& remote = RemoteConfigUtility::GetInstance();
    m_tapticEnd = remote.GetRemoteFloatWithKey(RemoteKey::TAPTIC_MIN_FRAME, DEFAULT_TAPTIC_END, false);
    m_tapticStart = remote.GetRemoteFloatWithKey(RemoteKey::TAPTIC_START_FRAME, DEFAULT_TAPTIC_START, false);
    _tapticMode = ModeOf(remote.GetRemoteFloatWithKey(RemoteKey::TAPTIC_TYPE_INDEX, 0.0f, false));
}

// Empties the fill and restarts the pulse count. The marker is not moved here; it follows at the
// next IncreaseBarAmount.
void ShootBarCanvasController::ResetBar() {
    if (ShootBarPerfectEffect* effect = PerfectEffectOf(m_shootMeterFeedbacks))
        effect->DisablePerfectEffect();
    if (m_fillImage) m_fillImage->set_fill_amount(0.0f);
    _tapticFramer = 0;
}

void ShootBarCanvasController::ShowBar() {
    if (ShootBarPerfectEffect* effect = PerfectEffectOf(m_shootMeterFeedbacks))
        effect->DisablePerfectEffect();
    // A fade still running from the last release would otherwise pull the alpha down again after
    // it is set to 1.
    _canvasAlphaTween.kill();
    SetCanvasAlpha(1.0f);
}

void ShootBarCanvasController::HideBar() {
    _canvasAlphaTween.kill();
    if (!_canvasGroup) return;
    // The tween captures the group rather than this component and is linked to the group's
    // lifetime, so its steps never touch a destroyed group.
    cv::ui::CanvasGroup* group = _canvasGroup;
    _canvasAlphaTween =
        cv::tween::to_float([group] { return group->alpha(); },
                            [group](float alpha) { group->set_alpha(alpha); }, 0.0f, HIDE_DURATION)
            .set_link(group->lifetime());
}

void ShootBarCanvasController::HideBarInstant() {
    SetCanvasAlpha(0.0f);
}

// Both keep the green band's top-left corner as its pivot, so a change of its height moves its
// lower edge and leaves the upper one in place.
void ShootBarCanvasController::SetPivotToTop() {
    if (cv::ui::RectTransform* band = GreenBand()) band->set_pivot({0.0f, 1.0f});
}

void ShootBarCanvasController::SetPivotToCenter() {
    if (cv::ui::RectTransform* band = GreenBand()) band->set_pivot({0.0f, 1.0f});
}

// The order matters: the fill changes first, the marker is placed from it, and the pulse comes
// last because it measures the marker's distance. From a full bar, an amount of 0.02 resets to 0
// and ends at 0.02.
void ShootBarCanvasController::IncreaseBarAmount(float amount) {
    if (!m_fillImage) return;
    // Full: wrap to empty rather than run back down.
    if (m_fillImage->fill_amount() >= 1.0f) ResetBar();
    // Read after the possible wrap, so the click compares against 0 and not against the full bar.
    const float before = m_fillImage->fill_amount();
    m_fillImage->set_fill_amount(before + amount);
    ChargeTick(before, m_fillImage->fill_amount());
    if (m_whiteFillColliderTransform) {
        glm::vec2 at = m_whiteFillColliderTransform->anchored_position();
        // A fill of 0.5 puts the marker at 0.5125 bar units.
        at.y = glm::mix(0.0f, MARKER_TOP, m_fillImage->fill_amount());
        m_whiteFillColliderTransform->set_anchored_position(at);
    }
    if (_tapticMode == TapticType::onHold) SetTapTicOnBar();
}

// Going from 0.28 to 0.31 moves the step from 2 to 3 and clicks at pitch 1.11. A jump over several
// steps still gives one click, and a fill that stays within its step gives none.
void ShootBarCanvasController::ChargeTick(float before, float after) {
    // One click each time the fill passes a step, pitched up with the charge.
    const int from = static_cast<int>(std::floor(before * CHARGE_TICKS));
    const int to = static_cast<int>(std::floor(after * CHARGE_TICKS));
    if (to <= from || !SoundManager::Instance) return;
    const float charge = std::clamp(after, 0.0f, 1.0f);
    SoundManager::Instance->PlaySound(
        SoundManager::AudioType::ChargeTick,
        CHARGE_TICK_LOW_PITCH + (CHARGE_TICK_HIGH_PITCH - CHARGE_TICK_LOW_PITCH) * charge);
}

// Pulses when the frame count exceeds a limit that shrinks as the marker nears the perfect band.
// With the defaults 15 and 0, a steady distance of 0.5 gives 7.5, rounded to 8, so the ninth frame
// pulses; at distance 0 each frame does. While stopped, the count is frozen, not cleared.
void ShootBarCanvasController::SetTapTicOnBar() {
    if (_isStopTaptic) return;
    const float d = DistanceToPerfect();
    // Nearest integer, halves to the even neighbour (the rounding mode's default); not clamped, so
    // the pace keeps slowing beyond one unit.
    const float limit = std::nearbyint(m_tapticEnd + (m_tapticStart - m_tapticEnd) * d);
    ++_tapticFramer;
    if (static_cast<float>(_tapticFramer) > limit) {
        TapticBrask::Medium();
        _tapticFramer = 0;
    }
}

// Both pivots are converted to the bar's own units before measuring, so the canvas scale does not
// affect the pace. When a reference is missing or the bar is scaled flat the result is 0, which
// SetTapTicOnBar treats as being on the band.
float ShootBarCanvasController::DistanceToPerfect() const {
    if (!m_perfectImage || !m_whiteFillColliderTransform || !m_barTransform) return 0.0f;
    const auto* perfect = m_perfectImage->get_component<cv::ui::RectTransform>();
    glm::vec2 band{0.0f};
    glm::vec2 marker{0.0f};
    if (!perfect || !ShootBarTriggerFollower::PivotIn(*perfect, *m_barTransform, band) ||
        !ShootBarTriggerFollower::PivotIn(*m_whiteFillColliderTransform, *m_barTransform, marker))
        return 0.0f;
    return glm::distance(band, marker);
}

// Gives the band a total height of amount, in its parent's units, whatever its anchors are.
void ShootBarCanvasController::SetBarSuccessPart(float amount) {
    cv::ui::RectTransform* band = GreenBand();
    if (!band) return;
    const cv::SceneObject* parent = band->object().parent();
    const float parentHeight = parent ? cv::ui::layout_of(*parent).rect.height() : 0.0f;
    // The height between the anchors counts towards the size; the anchors stay.
    glm::vec2 size = band->size_delta();
    // With a parent 1 unit tall and an amount of 0.3, anchors spanning the full height need a size
    // delta of -0.7, while anchors at one height need 0.3.
    size.y = amount - parentHeight * (band->anchor_max().y - band->anchor_min().y);
    band->set_size_delta(size);
}

// Replaces the y scale instead of multiplying it, so repeated calls do not add up. The value is
// applied as given, with no clamp here.
void ShootBarCanvasController::SetSuccessPartScaleY(float clampedMultiplier) {
    if (!m_greenImage) return;
    cv::Transform& t = m_greenImage->transform();
    glm::vec3 scale = t.local_scale();
    scale.y = clampedMultiplier;
    t.set_local_scale(scale);
}

// The sweep starts from the current fill, so call this before ResetBar, which empties the fill and
// switches the effect off.
void ShootBarCanvasController::ShowPerfectEffect() {
    if (ShootBarPerfectEffect* effect = PerfectEffectOf(m_shootMeterFeedbacks))
        effect->PerfectEffect(FillAmount());
}

void ShootBarCanvasController::SetPerfectAreaBasedOnZone() {
    if (!m_perfectImage) return;
    ShootZoneManager* zones = ShootZoneManager::Instance();
    const ShootZone* zone = zones ? zones->GetCurrentShootZone() : nullptr;
    // Without a manager or a current zone the band keeps the scale it has.
    if (!zone) return;
    cv::Transform& t = m_perfectImage->transform();
    glm::vec3 scale = t.local_scale();
    // The zone's height is written as a y scale, so it stretches the band's own rectangle; x and z
    // are kept.
    scale.y = zone->GetZoneBarProperties().PerfectHeight();
    t.set_local_scale(scale);
}

cv::ui::RectTransform* ShootBarCanvasController::GreenBand() const {
    return m_greenImage ? m_greenImage->get_component<cv::ui::RectTransform>() : nullptr;
}

float ShootBarCanvasController::FillAmount() const {
    return m_fillImage ? m_fillImage->fill_amount() : 0.0f;
}

// Also 0 when there is no canvas group, the same answer as for a hidden bar.
float ShootBarCanvasController::CanvasAlpha() const {
    return _canvasGroup ? _canvasGroup->alpha() : 0.0f;
}

void ShootBarCanvasController::SetCanvasAlpha(float alpha) {
    if (_canvasGroup) _canvasGroup->set_alpha(alpha);
}
