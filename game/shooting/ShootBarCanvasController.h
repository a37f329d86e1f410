#pragma once
// The shoot meter beside the user's player: a vertical bar that fills while the finger is held,
// wraps to empty at the top and fills again, with a marker that follows the fill, a green success
// band and a narrow perfect band. What it answers at release is the marker's overlap with the two
// bands, as the physics last sampled it (ShootBarInteractor).
//
// Bar units: the bar's rectangle is one unit tall (the canvas scales it up for display); the
// marker travels from 0 to MARKER_TOP units, just past the top of the fill. Haptic pacing measures
// the marker's distance to the perfect band in these units.
//
// Hidden (canvas alpha 0) from creation until a press shows it; a release fades it out over
// HIDE_DURATION; every zone change hides it at once.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/tween/tween.h"

class ShineEffect;
class ShootBarInteractor;
class ShootMeterFeedbacks;
namespace cv::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace cv::ui

class ShootBarCanvasController : public cv::Component {
public:
    enum class TapticType : int {
        onHold = 0,      // pulses while charging
        onStartEnd = 1,  // one pulse at the press and one at the release, given by the shot input
    };

    static constexpr float MARKER_TOP = 1.025f;   // bar units
    static constexpr float HIDE_DURATION = 0.2f;  // seconds
    static constexpr float DEFAULT_TAPTIC_START = 15.0f;
    static constexpr float DEFAULT_TAPTIC_END = 0.0f;
    // The charging click: this many per fill, from the low pitch when empty to the high when full.
    static constexpr float CHARGE_TICKS = 10.0f;
    static constexpr float CHARGE_TICK_LOW_PITCH = 0.8f;
    static constexpr float CHARGE_TICK_HIGH_PITCH = 1.8f;

    // Authored.
    ShootBarInteractor* m_shootBarInteractor = nullptr;             // moves with the marker
    cv::ui::Image* m_fillImage = nullptr;                           // its fill amount is the charge
    cv::ui::Image* m_greenImage = nullptr;                          // the success band
    cv::ui::Image* m_perfectImage = nullptr;                        // the perfect band
    cv::ui::RectTransform* m_whiteFillColliderTransform = nullptr;  // the marker
    cv::ui::RectTransform* m_barTransform = nullptr;                // the bar: the frame of bar units
    ShootMeterFeedbacks* m_shootMeterFeedbacks = nullptr;
    ShineEffect* m_shineEffect = nullptr;  // the glint that sweeps up the bar
    // Pulse pacing limits in frames, one bar unit from the perfect band and on it; read from the
    // remote configuration on first activation.
    float m_tapticStart = DEFAULT_TAPTIC_START;
    float m_tapticEnd = DEFAULT_TAPTIC_END;

    void ResetBar();
    void ShowBar();
    void HideBar();
    void HideBarInstant();
    void SetPivotToTop();
    void SetPivotToCenter();
    // One frame of charging.
    void IncreaseBarAmount(float amount);

    void SetBarSuccessPart(float amount);
    void SetSuccessPartScaleY(float clampedMultiplier);
    void ShowPerfectEffect();
    void SetPerfectAreaBasedOnZone();

    [[nodiscard]] ShootBarInteractor* GetBarInteractor() const { return m_shootBarInteractor; }
    [[nodiscard]] TapticType TapticMode() const { return _tapticMode; }
    // While set, the meter gives no pulses of its own.
    void StopTapTic(bool b) { _isStopTaptic = b; }
    [[nodiscard]] bool IsStopTaptic() const { return _isStopTaptic; }

    // The charge, 0 to 1.
    [[nodiscard]] float FillAmount() const;
    [[nodiscard]] float CanvasAlpha() const;
    // Distance from the marker to the perfect band, bar units, in the bar's plane.
    [[nodiscard]] float DistanceToPerfect() const;

protected:
    void awake() override;
    void on_enable() override;
    // The rising click as the fill goes from `before` to `after`.
    void ChargeTick(float before, float after);
    void on_disable() override;
    void start() override;

private:
    // One frame of the onHold pulse pacing.
    void SetTapTicOnBar();
    void SetCanvasAlpha(float alpha);
    [[nodiscard]] cv::ui::RectTransform* GreenBand() const;

    cv::Tween _canvasAlphaTween;
    cv::ui::CanvasGroup* _canvasGroup = nullptr;
    int _tapticFramer = 0;  // frames since the last pulse
    bool _isStopTaptic = false;
    TapticType _tapticMode = TapticType::onHold;
    cv::ScopedSubscription _zoneChangedArea;
    cv::ScopedSubscription _zoneChangedHide;
};
