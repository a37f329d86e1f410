#pragma once
// The floating one-line message ("AD IS NOT READY", the upgrade limit notice): it rises from its
// start to TargetPosition over 2.5 s and, from 1 s on, fades out over 1.5 s with its shadow; the
// canvas is switched off at the end. A new message starts the whole animation again.
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace cv::ui {
class Canvas;
class Text;
}  // namespace cv::ui

class HoveringTextCanvasController : public cv::Component {
public:
    // The first one created.
    inline static HoveringTextCanvasController* Instance = nullptr;

    static constexpr float Duration = 2.5f;
    static constexpr float TransparencyDuration = 1.5f;
    static constexpr float FadeDelay = 1.0f;

    // Scene values. The message rises from local position 0 to TargetPosition (canvas units).
    glm::vec3 TargetPosition{0.0f, 300.0f, 0.0f};
    cv::ui::Text* HoveringText = nullptr;
    cv::ui::Text* HoveringTextShadow = nullptr;
    cv::ui::Canvas* ParentCanvas = nullptr;

    void PlayAnimation(const std::string& text);

protected:
    void awake() override;
    void on_destroy() override;

private:
    cv::Routine Animate();
    void SetAlphas(float message, float shadow);

    cv::RoutineHandle _animationRoutine;
    float _shadowAlpha = 1.0f;
};
