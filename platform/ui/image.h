#pragma once
// Image: a sprite drawn over the element's rectangle, optionally filled only in part.
//
// A filled image shows fill_amount (0 to 1) of itself: horizontally from the left (origin 0) or
// right (1), vertically from the bottom (0) or top (1), or as a radial sweep. fill_rect gives the
// shown part of a horizontal or vertical fill, which the renderer draws and tests read.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace cv::ui {

class Image : public Graphic {
public:
    enum class Type : std::uint8_t { Simple, Sliced, Tiled, Filled };
    enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Horizontal origins; Vertical uses 0 bottom, 1 top; radial fills start from an edge or corner.
    static constexpr int ORIGIN_LEFT = 0;
    static constexpr int ORIGIN_RIGHT = 1;
    static constexpr int ORIGIN_BOTTOM = 0;
    static constexpr int ORIGIN_TOP = 1;

    // Name of the sprite in the content's sprite set; empty draws a plain colour. Setting copies
    // into the image's own buffer, so recycled list cells that change sprites allocate nothing
    // once the buffer has grown to the longest name.
    const std::string& sprite() const { return sprite_; }
    void set_sprite(std::string_view name) { sprite_.assign(name); }

    Type type() const { return type_; }
    void set_type(Type type) { type_ = type; }
    FillMethod fill_method() const { return fill_method_; }
    void set_fill_method(FillMethod method) { fill_method_ = method; }
    int fill_origin() const { return fill_origin_; }
    void set_fill_origin(int origin) { fill_origin_ = origin; }
    bool fill_clockwise() const { return fill_clockwise_; }
    void set_fill_clockwise(bool value) { fill_clockwise_ = value; }

    float fill_amount() const { return fill_amount_; }
    // Clamped to [0, 1]; NaN reads as 0.
    void set_fill_amount(float amount);

    // The shown part of `full` for a horizontal or vertical fill (the whole of it for other
    // types and methods). `full` is in canvas units, y up.
    [[nodiscard]] Rect fill_rect(const Rect& full) const;

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fill_method_ = FillMethod::Radial360;
    int fill_origin_ = 0;
    bool fill_clockwise_ = true;
    float fill_amount_ = 1.0f;
};

}  // namespace cv::ui
