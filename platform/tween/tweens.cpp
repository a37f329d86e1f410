/*
 * Forwards free-function tween calls to the tween manager of whichever engine is current. Each
 * call looks the manager up again and caches nothing, so calls made after the current engine
 * changes reach the new engine's manager. The creators return the manager's handle, and the
 * by-target calls return its counts. With no engine running, every call logs an error and falls
 * back to a default handle, zero, false or nothing, so callers need no check of their own.
 * Optional arguments are passed on in full, so the manager's own defaults never apply here.
 */
#include "platform/tween/tweens.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/tween/tween_manager.h"

namespace cv::tween {

// Gives null only when no engine exists. Otherwise it finds the engine's manager or adds one, so
// even a query such as is_tweening can install the module as a side effect.
TweenManager* manager() {
    // Has to come before Engine::current(), which is reached only once an engine is known to
    // exist.
    if (!Engine::exists()) {
        log::error("tween: no engine is running; no tween made");
        return nullptr;
    }
    Engine& engine = Engine::current();
    if (auto* m = engine.module<TweenManager>()) return m;
    log::info("tween: the engine had no tween module; adding one");
    // The module belongs to the engine; callers borrow this pointer for a single call and must not
    // delete it.
    return &engine.add_module<TweenManager>();
}

// The callables are moved rather than copied, since copying a std::function can allocate. With a
// null manager the moves are not evaluated, and the callables are destroyed unused on return.
// `get` runs when the tween starts, not here, so whatever both callables capture must outlive this
// call.
Tween to_float(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    TweenManager* m = manager();
    return m ? m->to_float(std::move(get), std::move(set), end, duration) : Tween{};
}
Tween to_int(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
    TweenManager* m = manager();
    return m ? m->to_int(std::move(get), std::move(set), end, duration) : Tween{};
}
Tween to_vec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
              float duration) {
    TweenManager* m = manager();
    return m ? m->to_vec2(std::move(get), std::move(set), end, duration) : Tween{};
}
Tween to_vec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
              float duration) {
    TweenManager* m = manager();
    return m ? m->to_vec3(std::move(get), std::move(set), end, duration) : Tween{};
}
Tween to_color(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
               float duration) {
    TweenManager* m = manager();
    return m ? m->to_color(std::move(get), std::move(set), end, duration) : Tween{};
}
// `get` is needed beyond the start: each write takes the current colour from the target, so its
// captures must stay valid for as long as the tween runs.
Tween to_alpha(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, float end_alpha,
               float duration) {
    TweenManager* m = manager();
    return m ? m->to_alpha(std::move(get), std::move(set), end_alpha, duration) : Tween{};
}
// There is no getter because `from` supplies the start, so a change to the target before the tween
// starts does not alter where it begins.
Tween value_float(float from, float to, float duration, std::function<void(float)> set) {
    TweenManager* m = manager();
    return m ? m->value_float(from, to, duration, std::move(set)) : Tween{};
}
Tween value_int(int from, int to, float duration, std::function<void(int)> set) {
    TweenManager* m = manager();
    return m ? m->value_int(from, to, duration, std::move(set)) : Tween{};
}

Tween move(Transform& t, glm::vec3 end, float duration) {
    TweenManager* m = manager();
    return m ? m->move(t, end, duration) : Tween{};
}
Tween move_local(Transform& t, glm::vec3 end, float duration) {
    TweenManager* m = manager();
    return m ? m->move_local(t, end, duration) : Tween{};
}
// The per-axis functions differ only in the Axis they fix: move_x(t, 5, 2) becomes move_axis(t,
// Axis::X, 5, 2), taking x to 5 over two seconds.
Tween move_x(Transform& t, float end, float duration) {
    TweenManager* m = manager();
    return m ? m->move_axis(t, Axis::X, end, duration) : Tween{};
}
Tween move_y(Transform& t, float end, float duration) {
    TweenManager* m = manager();
    return m ? m->move_axis(t, Axis::Y, end, duration) : Tween{};
}
Tween move_z(Transform& t, float end, float duration) {
    TweenManager* m = manager();
    return m ? m->move_axis(t, Axis::Z, end, duration) : Tween{};
}
Tween move_local_x(Transform& t, float end, float duration) {
    TweenManager* m = manager();
    return m ? m->move_local_axis(t, Axis::X, end, duration) : Tween{};
}
Tween move_local_y(Transform& t, float end, float duration) {
    TweenManager* m = manager();
    return m ? m->move_local_axis(t, Axis::Y, end, duration) : Tween{};
}
Tween move_local_z(Transform& t, float end, float duration) {
    TweenManager* m = manager();
    return m ? m->move_local_axis(t, Axis::Z, end, duration) : Tween{};
}
Tween rotate(Transform& t, glm::vec3 euler, float duration, RotateMode mode) {
    TweenManager* m = manager();
    return m ? m->rotate(t, euler, duration, mode) : Tween{};
}
Tween rotate_local(Transform& t, glm::vec3 euler, float duration, RotateMode mode) {
    TweenManager* m = manager();
    return m ? m->rotate_local(t, euler, duration, mode) : Tween{};
}
Tween rotate_quaternion(Transform& t, glm::quat end, float duration) {
    TweenManager* m = manager();
    return m ? m->rotate_quaternion(t, end, duration) : Tween{};
}
Tween rotate_local_quaternion(Transform& t, glm::quat end, float duration) {
    TweenManager* m = manager();
    return m ? m->rotate_local_quaternion(t, end, duration) : Tween{};
}
Tween scale(Transform& t, glm::vec3 end, float duration) {
    TweenManager* m = manager();
    return m ? m->scale(t, end, duration) : Tween{};
}
Tween scale_uniform(Transform& t, float end, float duration) {
    TweenManager* m = manager();
    return m ? m->scale_uniform(t, end, duration) : Tween{};
}
Tween punch_position(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    TweenManager* m = manager();
    return m ? m->punch_position(t, punch, duration, vibrato, elasticity) : Tween{};
}
// Duration comes before strength here, the reverse of punch_position, where the vector comes
// first.
Tween shake_position(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                     bool fade_out) {
    TweenManager* m = manager();
    return m ? m->shake_position(t, duration, strength, vibrato, randomness, fade_out) : Tween{};
}

Sequence sequence() {
    TweenManager* m = manager();
    return m ? m->sequence() : Sequence{};
}
// With no engine, `fn` is dropped and never runs, so work that must happen cannot depend on it
// alone.
Tween delayed_call(float seconds, TweenCallback fn, bool ignore_time_scale) {
    TweenManager* m = manager();
    return m ? m->delayed_call(seconds, std::move(fn), ignore_time_scale) : Tween{};
}

// Matching is by address: kill(&t) reaches tweens made by move(t, ...), because transform tweens
// are targeted at their transform. A result of 0 means either that nothing matched or that there
// was no engine.
int kill(const void* target, bool complete) {
    TweenManager* m = manager();
    return m ? m->kill_target(target, complete) : 0;
}
int complete(const void* target, bool with_callbacks) {
    TweenManager* m = manager();
    return m ? m->complete_target(target, with_callbacks) : 0;
}
int pause(const void* target) {
    TweenManager* m = manager();
    return m ? m->pause_target(target) : 0;
}
int play(const void* target) {
    TweenManager* m = manager();
    return m ? m->play_target(target) : 0;
}
// The null test short-circuits, so a missing engine reads as not tweening, though it still logs an
// error.
bool is_tweening(const void* target) {
    TweenManager* m = manager();
    return m && m->count_target(target) > 0;
}
void kill_all(bool complete) {
    if (TweenManager* m = manager()) m->kill_all(complete);
}

}  // namespace cv::tween
