#pragma once
// CanvasScaler: sizes a canvas's units from the screen, scaling with the screen size.
//
// scale = 2 ^ lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), match): match 0
// keeps the reference width across the screen (match width), 1 keeps the reference height, and
// values between blend in log space so that a screen twice as wide and half as tall scales by 1
// at match 0.5. The canvas is then screen / scale canvas units wide and tall.
//
// With keep_reference_width set, the scale never exceeds screen.x / reference.x: on a screen
// narrower than the reference's shape (a 9:20 or 9:21 phone) the whole reference width still fits,
// and the extra height goes to the space between the top and bottom anchored pieces. At the
// reference's shape and on wider screens the blend above is unchanged.
#include <glm/vec2.hpp>

#include "platform/core/scene_object.h"

namespace cv::ui {

class CanvasScaler : public Component {
public:
    static constexpr glm::vec2 DEFAULT_REFERENCE_RESOLUTION{1080.0f, 1920.0f};

    glm::vec2 reference_resolution() const { return reference_resolution_; }
    // Both sides must be positive and finite; otherwise the resolution is kept and false returned.
    bool set_reference_resolution(glm::vec2 resolution);

    float match_width_or_height() const { return match_; }
    // Clamped to [0, 1]; NaN reads as 0 (match width).
    void set_match_width_or_height(float match);

    bool keep_reference_width() const { return keep_reference_width_; }
    void set_keep_reference_width(bool keep) { keep_reference_width_ = keep; }

    // Screen pixels per canvas unit. A screen size that
    // is not positive and finite gives 1.
    [[nodiscard]] float scale_factor(glm::vec2 screen) const;

private:
    glm::vec2 reference_resolution_ = DEFAULT_REFERENCE_RESOLUTION;
    float match_ = 0.0f;
    bool keep_reference_width_ = false;
};

}  // namespace cv::ui
