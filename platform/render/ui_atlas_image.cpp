/*
 * Holds the atlas pixels and hands out places in them, filling rows from left to right and top to
 * bottom. The packer only tracks positions; callers write the pixels themselves.
 */
#include "platform/render/ui_atlas_image.h"

namespace cv::render {

void AtlasImage::reset(int w, int h) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

// Needs a non-empty image, as the sizes are divisors.
glm::vec2 AtlasImage::uv_min(const AtlasRegion& r) const {
    return {static_cast<float>(r.x) / static_cast<float>(width),
            static_cast<float>(r.y) / static_cast<float>(height)};
}

glm::vec2 AtlasImage::uv_max(const AtlasRegion& r) const {
    return {static_cast<float>(r.x + r.width) / static_cast<float>(width),
            static_cast<float>(r.y + r.height) / static_cast<float>(height)};
}

AtlasPacker::AtlasPacker(int width, int height, int padding)
    : width_(width), height_(height), padding_(padding > 0 ? padding : 0) {
    x_ = padding_;
    y_ = padding_;
}

std::optional<AtlasRegion> AtlasPacker::place(int w, int h) {
    // Refusing pieces too wide for an empty row here means that the wrap below always yields
    // enough width.
    if (w <= 0 || h <= 0 || w + 2 * padding_ > width_ || h + 2 * padding_ > height_) return std::nullopt;
    if (x_ + w + padding_ > width_) {
        x_ = padding_;
        y_ += row_height_ + padding_;
        row_height_ = 0;
    }
    if (y_ + h + padding_ > height_) return std::nullopt;
    const AtlasRegion region{x_, y_, w, h};
    // Neighbours share one padding gap: with padding 4, an 8-wide piece at x = 4 puts the next at
    // 16.
    x_ += w + padding_;
    if (h > row_height_) row_height_ = h;
    return region;
}

}  // namespace cv::render
