/*
 * Moves the streak with a single tween, once through Shine or repeatedly from a routine that waits
 * and calls Shine. Both handles are kept so that a restart or a disable can end what is running.
 */
#include "game/progression/ShineEffect.h"

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

void ShineEffect::awake() {
    _rectTransform = get_component<cv::ui::RectTransform>();
}

void ShineEffect::on_disable() {
    _shineTween.kill();
    // Killing the tween alone would leave the loop free to start another sweep.
    stop_routine(_shineEnumerator);
    _shineEnumerator = {};
}

void ShineEffect::Shine() {
    _shineTween.kill();
    cv::ui::RectTransform* rt = _rectTransform;
    if (!rt) return;
    rt->set_anchored_position(m_shineStart);
    _shineTween =
        cv::tween::to_vec2([rt] { return rt->anchored_position(); },
                           [rt](glm::vec2 p) { rt->set_anchored_position(p); }, m_shineEnd, m_duration)
            .set_target(rt)
            .set_link(lifetime());
}

void ShineEffect::ShineLoop() {
    stop_routine(_shineEnumerator);
    _shineEnumerator = start_routine(ShineRepeat());
}

cv::Routine ShineEffect::ShineRepeat() {
    for (;;) {
        // The wait runs from the start of a sweep: at the default 0.6 s each, the streak rests 0.2
        // to 1.4 s.
        co_await cv::WaitForSeconds{cv::random().range(LOOP_WAIT_MIN, LOOP_WAIT_MAX)};
        Shine();
    }
}

bool ShineEffect::IsLooping() const {
    return object().scene().engine().routines().running(_shineEnumerator);
}
