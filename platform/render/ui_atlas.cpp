#include "platform/render/ui_atlas.h"

#include "platform/core/log.h"

namespace cv::render {

bool UiAtlas::build(const UiAtlasOptions& options, std::string* error) {
    if (options.width < 256 || options.height < 256) {
        if (error) *error = "the user-interface atlas must be at least 256 pixels on each side";
        return false;
    }
    font_ = FontAtlas();
    if (!font_.load(FontStyle::Regular, options.regular_font, error)) return false;
    std::string bold_error;
    if (!options.bold_font.empty() && !font_.load(FontStyle::Bold, options.bold_font, &bold_error)) {
        cv::log::warn("{}: bold text uses the regular face", bold_error);
    }

    image_.reset(options.width, options.height);
    AtlasPacker packer(options.width, options.height, PADDING);
    // A white block wider than the padding, so its centre samples pure white at every level.
    constexpr int white = 8;
    const auto block = packer.place(white, white);
    if (!block) {
        if (error) *error = "the user-interface atlas has no room for its white block";
        return false;
    }
    for (int y = 0; y < white; ++y) {
        for (int x = 0; x < white; ++x) {
            std::uint8_t* p = image_.pixel(block->x + x, block->y + y);
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
    white_uv_ = (image_.uv_min(*block) + image_.uv_max(*block)) * 0.5f;

    // The icons first: they are the tallest pieces, and the shelves fill best tallest first.
    if (!icons_.build(image_, packer, font_, error)) return false;
    return font_.bake(image_, packer, default_character_set(), error);
}

}  // namespace cv::render
