#pragma once
// BannerController: the backdrop behind the banner advertisement, faded in when a banner shows and
// out when it goes. Registers itself as Instance when created; the canvas stays on and only the
// group's alpha moves.
#include "platform/core/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

class BannerController : public cv::Component {
public:
    inline static BannerController* Instance = nullptr;
    // Android's banner strip stands a little taller than the backdrop authored for it.
    static constexpr float ANDROID_EXTRA_HEIGHT = 5.0f;

    // Scene value: the backdrop's rectangle (may be absent).
    cv::ui::RectTransform* BannerBackground = nullptr;
    float AnimationDuration = 0.3f;

    void Show() { Fade(1.0f); }
    void Hide() { Fade(0.0f); }

protected:
    void awake() override;
    void on_destroy() override;

private:
    void Fade(float alpha);

    cv::ui::CanvasGroup* _canvasGroup = nullptr;
    cv::ui::Canvas* _canvas = nullptr;
    cv::Tween _fade;
};
