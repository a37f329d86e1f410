#pragma once
// The tween functions game code calls; each uses the current engine's TweenManager (added to
// the engine on first use if it has none; better added at set-up, see tween_manager.h).
//
//   cv::tween::move_local(transform, target, 0.5f).set_ease(cv::Ease::OutCubic);
//   cv::Tween pending = cv::tween::delayed_call(0.2f, [this] { Throw(); });
//   auto seq = cv::tween::sequence();
//   seq.append(cv::tween::scale_uniform(t, 1.3f, 0.25f)).append_interval(0.3f)
//      .append(cv::tween::scale_uniform(t, 0.0f, 0.3f).set_ease(cv::Ease::InOutQuad));
//   cv::tween::kill(&transform);   // every tween targeting that transform
//
// Without an engine each maker logs an error and returns an empty handle (which does nothing).
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/tween.h"

namespace cv {
class Transform;
class TweenManager;
}  // namespace cv

namespace cv::tween {

// The current engine's manager; null (with an error line) when there is no engine.
TweenManager* manager();

Tween to_float(std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween to_int(std::function<int()> get, std::function<void(int)> set, int end, float duration);
Tween to_vec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
              float duration);
Tween to_vec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
              float duration);
Tween to_color(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
               float duration);
Tween to_alpha(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, float end_alpha,
               float duration);
Tween value_float(float from, float to, float duration, std::function<void(float)> set);
Tween value_int(int from, int to, float duration, std::function<void(int)> set);

Tween move(Transform& t, glm::vec3 end, float duration);
Tween move_local(Transform& t, glm::vec3 end, float duration);
Tween move_x(Transform& t, float end, float duration);
Tween move_y(Transform& t, float end, float duration);
Tween move_z(Transform& t, float end, float duration);
Tween move_local_x(Transform& t, float end, float duration);
Tween move_local_y(Transform& t, float end, float duration);
Tween move_local_z(Transform& t, float end, float duration);
Tween rotate(Transform& t, glm::vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween rotate_local(Transform& t, glm::vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween rotate_quaternion(Transform& t, glm::quat end, float duration);
Tween rotate_local_quaternion(Transform& t, glm::quat end, float duration);
Tween scale(Transform& t, glm::vec3 end, float duration);
Tween scale_uniform(Transform& t, float end, float duration);
Tween punch_position(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
Tween shake_position(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                     float randomness = 90.0f, bool fade_out = true);

Sequence sequence();
Tween delayed_call(float seconds, TweenCallback fn, bool ignore_time_scale = false);

// By target; each returns how many tweens it touched.
int kill(const void* target, bool complete = false);
int complete(const void* target, bool with_callbacks = true);
int pause(const void* target);
int play(const void* target);
[[nodiscard]] bool is_tweening(const void* target);
void kill_all(bool complete = false);

}  // namespace cv::tween
