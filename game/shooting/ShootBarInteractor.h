#pragma once
// The meter's marker as the physics sees it: a trigger that moves with the marker and remembers,
// physics step by physics step, whether it overlaps the green band and the perfect band.
//
// The flags are samples of the last physics step: a reset of the bar does not clear them, and a
// release reads whatever the step before it reported. A press clears them (ResetTriggers), so a
// release reads only steps of its own charge.
#include "platform/core/component.h"

namespace cv {
class Collider;
}

class ShootBarInteractor : public cv::Component {
public:
    static constexpr const char* PERFECT_TAG = "PerfectWhite";
    static constexpr const char* SUCCESS_TAG = "SuccessGreen";

    [[nodiscard]] bool IsPerfect() const { return _isPerfect; }
    [[nodiscard]] bool IsSuccess() const { return _isSuccess; }
    // Clears both flags: the press of a new charge.
    void ResetTriggers();

    [[nodiscard]] static bool IsTriggerPerfectPart(const cv::Collider& other);
    [[nodiscard]] static bool IsTriggerGreenPart(const cv::Collider& other);

protected:
    // Every step of an overlap sets its flag, the first one included; its end clears it.
    void on_trigger_enter(cv::Collider& other) override { Overlaps(other); }
    void on_trigger_stay(cv::Collider& other) override { Overlaps(other); }
    void on_trigger_exit(cv::Collider& other) override;

private:
    void Overlaps(const cv::Collider& other);

    bool _isPerfect = false;
    bool _isSuccess = false;
};
