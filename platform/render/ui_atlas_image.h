#pragma once
// AtlasImage: the one RGBA texture every user-interface quad samples (glyphs, icons, a white
// block for plain colours), and the shelf packer that places pieces in it.
//
// Pixels are premultiplied RGBA8, row 0 at the top; texture coordinates (u, v) are x / width and
// y / height, so v = 0 is the top row (what glTexImage2D uploads first).
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace cv::render {

struct AtlasRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct AtlasImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Transparent black, width x height.
    void reset(int w, int h);
    [[nodiscard]] std::uint8_t* pixel(int x, int y) {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    [[nodiscard]] const std::uint8_t* pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    // Texture coordinates of a region's top-left and bottom-right corners.
    [[nodiscard]] glm::vec2 uv_min(const AtlasRegion& r) const;
    [[nodiscard]] glm::vec2 uv_max(const AtlasRegion& r) const;
};

// Rows of pieces, tallest first works best; `padding` transparent pixels around every piece keep
// linear filtering (and the first mip levels) from bleeding one piece into the next.
class AtlasPacker {
public:
    AtlasPacker(int width, int height, int padding);
    // Nothing when the atlas is full or the piece is empty or larger than the atlas.
    [[nodiscard]] std::optional<AtlasRegion> place(int w, int h);

private:
    int width_;
    int height_;
    int padding_;
    int x_ = 0;
    int y_ = 0;
    int row_height_ = 0;
};

}  // namespace cv::render
