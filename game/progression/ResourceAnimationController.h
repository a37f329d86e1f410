#pragma once
// The flying money of the result screen and of transfer offers: up to 30 money icons burst out
// of a point one after another, fly to the money counter, bounce it as each arrives and give a
// light haptic pulse (at most one per 0.1 s).
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace cv {
class Transform;
struct Template;
}  // namespace cv

class ResourceAnimationController : public cv::Component {
public:
    inline static ResourceAnimationController* Instance = nullptr;

    static constexpr float RandomMovementDuration = 0.5f;
    static constexpr float ResourceAnimationDuration = 1.0f;
    static constexpr float ResourceBounceDuration = 0.2f;
    static constexpr float MinRandomX = -200.0f;
    static constexpr float MaxRandomX = 200.0f;
    static constexpr float MinRandomY = -200.0f;
    static constexpr float MaxRandomY = 200.0f;
    static constexpr int Max = 30;
    static constexpr float SPAWN_WAIT = 0.005f;
    static constexpr float HAPTIC_AFTER = 0.5f;
    static constexpr float HAPTIC_COOLDOWN = 0.1f;
    static constexpr float BOUNCE_SCALE = 1.2f;

    // Scene values.
    cv::Transform* Target = nullptr;
    const cv::Template* ResourceIcon = nullptr;
    cv::Transform* transformToAnim = nullptr;
    cv::Transform* DefaultStartPoint = nullptr;

    // Icons from startPosition (the counter's space); without spreading they only burst upwards.
    void Play(glm::vec3 startPosition, int count, bool spreadingActive);
    // Where a transform stands in the icons' space. A user-interface element (one with a
    // RectTransform) stands at its rectangle's centre, measured from the centre of this
    // controller's own rectangle, where the icons are laid out: its transform alone does not say
    // where layout put it. Anything else stands at its position. Target and DefaultStartPoint are
    // read this way.
    [[nodiscard]] glm::vec3 PointOf(const cv::Transform& transform) const;
    void PlayFromDefaultPoint(int count, bool spreadingActive);
    // The canvas group on this object at alpha 1 / 0.
    void Show();
    void Hide();
    [[nodiscard]] static float GetResourceAnimDuration() { return ResourceAnimationDuration; }

    // Icons spawned by this controller so far (for tests and reports).
    [[nodiscard]] int SpawnedIcons() const { return _spawned; }

protected:
    void awake() override;
    void on_destroy() override;
    // A pulse cut short by deactivation must not block the next ones.
    void on_disable() override { _tapping = false; }

private:
    cv::Routine PlayRoutine(glm::vec3 startPosition, int count, bool spreadingActive);
    cv::Routine Spawn(glm::vec3 startPosition, bool spreadingActive);
    void Move(cv::SceneObject& icon, glm::vec3 startPosition, bool spreadingActive);
    void HapticPulse();
    cv::Routine Pulse();

    bool _tapping = false;
    float _delay = HAPTIC_COOLDOWN;
    int _spawned = 0;
};
