#pragma once
// One-shot effects: play a particle system and remove its object once its particles have lived out
// (the system's start lifetime, in scaled game time).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace cv {
class ParticleSystem;
class SceneObject;
struct Template;
}  // namespace cv

class ParticleExtensions {
public:
    // Hides the renderer of the first child of the system's parent (the thing that bursts), plays
    // the system and destroys the parent after the start lifetime.
    static void PlayDisableDestroy(cv::ParticleSystem& particleSystem);
    // Detaches the system from its parent where it stands, plays it and destroys it afterwards.
    static void PlayLocalAndDestroy(cv::ParticleSystem& particleSystem);
    // A copy of the effect template at that placement, at the scene's top, played and destroyed
    // after destroyTime seconds (its start lifetime when 0). Null when the template has no system.
    static cv::ParticleSystem* CopyPlayAndDestroy(const cv::Template& effect, glm::vec3 position,
                                                  glm::quat rotation, float destroyTime = 0.0f);

    // Destroys the object after `seconds` unless it is gone by then.
    static void DestroyAfter(cv::SceneObject& object, float seconds);
};
