#pragma once
// CanvasController<T>: the base of every screen; T is the deriving screen itself, reachable as
// T::Instance() (Singleton.h).
//
// A screen rests shown (canvas on, alpha TargetAlpha, blocking touches, interactable) or hidden
// (canvas off, alpha 0, letting touches through, not interactable), and fades between the two over
// FadeAnimationDuration with the tweening library's default easing:
//   Show: canvas on and blocking at once; when the fade ends, onComplete, then interactable. So
//         the screen stops touches from its first frame but takes clicks only after the fade.
//   Hide: when the fade ends, canvas off, not blocking, not interactable; until then the screen
//         still blocks and is clickable.
// Overlapping calls: no fade cancels another, so an earlier Show's onComplete still runs when its
// fade ends; but the newest call owns the screen: only its fade writes the alpha and only it
// applies its end state. A Hide during a Show therefore hides for good, and a Show during a Hide
// is not switched off by the older Hide's end.
//
// When created the screen takes the canvas and canvas group of its own object and leaves them as
// authored. Derived screens override Show (often with arguments of their own), prepare, and call
// this Show.
#include <cstdint>
#include <functional>
#include <utility>

#include "game/presentation/Singleton.h"
#include "platform/core/log.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

template <typename T>
class CanvasController : public Singleton<T> {
public:
    static constexpr float FadeAnimationDuration = 0.3f;

    float TargetAlpha = 1.0f;

    virtual void Show(std::function<void()> onComplete = {}) {
        if (!_canvas || !_canvasGroup) {
            MissingParts();
            if (onComplete) onComplete();
            return;
        }
        const std::uint64_t call = ++_fadeCall;
        _canvas->set_enabled(true);
        _canvasGroup->set_blocks_raycasts(true);
        Fade(TargetAlpha, call).on_complete([this, call, done = std::move(onComplete)] {
            if (done) done();
            if (call == _fadeCall && _canvasGroup) _canvasGroup->set_interactable(true);
        });
    }

    virtual void Hide() {
        if (!_canvas || !_canvasGroup) {
            MissingParts();
            return;
        }
        const std::uint64_t call = ++_fadeCall;
        Fade(0.0f, call).on_complete([this, call] {
            if (call != _fadeCall) return;
            if (_canvas) _canvas->set_enabled(false);
            if (_canvasGroup) {
                _canvasGroup->set_blocks_raycasts(false);
                _canvasGroup->set_interactable(false);
            }
        });
    }

protected:
    // The creation hook; screens that override it call this first.
    void awake() override {
        _canvas = this->template get_component<cv::ui::Canvas>();
        _canvasGroup = this->template get_component<cv::ui::CanvasGroup>();
    }

    cv::ui::Canvas* _canvas = nullptr;
    cv::ui::CanvasGroup* _canvasGroup = nullptr;

private:
    // A fade of the group's alpha that stops writing once a newer call has been made; killed with
    // the screen.
    cv::Tween Fade(float to, std::uint64_t call) {
        cv::ui::CanvasGroup* group = _canvasGroup;
        const cv::Lifetime group_life = group->lifetime();
        return cv::tween::to_float(
                   [group, group_life] { return group_life.expired() ? 0.0f : group->alpha(); },
                   [this, group, group_life, call](float alpha) {
                       if (call == _fadeCall && !group_life.expired()) group->set_alpha(alpha);
                   },
                   to, FadeAnimationDuration)
            .set_link(this->lifetime());
    }

    void MissingParts() const {
        cv::log::error(
            "{} on '{}' needs a Canvas and a CanvasGroup on its object; the screen is left as it is.",
            ReadableTypeName(typeid(T)), this->object().name());
    }

    std::uint64_t _fadeCall = 0;  // the newest Show or Hide
};
