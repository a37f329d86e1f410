#pragma once
// The hoop: registers with the state machine while enabled, holds the net and the shot targets,
// and shakes when the rim is hit.
#include "platform/core/component.h"
#include "platform/core/lifetime.h"
#include "platform/tween/tween.h"

class ShootTargetAreaController;
namespace cv {
class Cloth;
}

class Basket : public cv::Component {
public:
    // Authored: the net.
    cv::Cloth* m_net = nullptr;

    [[nodiscard]] cv::Cloth* Net() const { return m_net; }
    [[nodiscard]] ::ShootTargetAreaController* ShootTargetAreaController() const {
        return _shootTargetAreaController;
    }

    // A few bouncing tilts about the hoop's x axis, each smaller than the one before, then back to
    // rest; run in the physics step. A user's ball also taps the phone on every platform but Android.
    void ShakeHoop(bool isBallBelongToUser);
    [[nodiscard]] const cv::Sequence& ShakeTween() const { return _shakeTween; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    ::ShootTargetAreaController* _shootTargetAreaController = nullptr;
    cv::Sequence _shakeTween;
};
