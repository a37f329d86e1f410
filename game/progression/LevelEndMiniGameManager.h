#pragma once
// The win screen's multiplier bar: a needle sweeping back and forth between two angles over the
// multiplier zones, telling its caller the multiplier under it every frame while it runs.
//
// The needle is a rectangle turned about its z axis (Indicator). The user interface lays rotated
// elements out unturned, so the marks along the needle (IndicatorMarks) are placed where the turned
// needle would put them, after every frame.
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

class AnimationCurveAsset;
class WinUiMultiplierManager;
namespace cv {
class Transform;
}

class LevelEndMiniGameManager : public cv::Component {
public:
    // Scene values.
    cv::Transform* Indicator = nullptr;
    WinUiMultiplierManager* MultiplierManager = nullptr;
    glm::vec3 LeftEnd{0.0f, 0.0f, 45.0f};
    glm::vec3 RightEnd{0.0f, 0.0f, -45.0f};
    const AnimationCurveAsset* _curve = nullptr;  // the sweep's easing; linear without one
    float _indicatorSpeed = 1.0f;                 // seconds per sweep
    // Marks drawn along the needle, each at its distance from the needle's pivot (canvas units).
    struct Mark {
        cv::Transform* transform = nullptr;
        float distance = 0.0f;
    };
    std::vector<Mark> IndicatorMarks;

    // Starts the needle from LeftEnd and, from the next frame on, calls updateAction with the
    // multiplier under it every frame until stopped.
    void StartMiniGame(std::function<void(int)> updateAction);
    // Freezes the needle where it is and stops the calls.
    void StopMiniGame();
    // The multiplier of the zone under the needle (1 outside every zone).
    [[nodiscard]] int GetMultiplier();
    // The needle's angle in degrees, -180 ... 180.
    [[nodiscard]] float NeedleAngle() const;
    void IndicatorReset();
    void IndicatorPlay();
    // Pauses the needle only.
    void IndicatorPause();
    [[nodiscard]] bool IsActive() const { return _isActive; }

protected:
    void late_update() override;

private:
    cv::Routine UpdateRoutine();

    std::function<void(int)> _updateAction;
    bool _isActive = false;
    cv::RoutineHandle _routine;
};
