#pragma once
// UiAtlas: the user-interface texture's contents, built once on the CPU: a white block for plain
// colours, the DejaVu Sans glyphs (regular and bold) and the program's icons.
#include <glm/vec2.hpp>
#include <string>

#include "platform/render/font_atlas.h"
#include "platform/render/icons.h"
#include "platform/render/ui_atlas_image.h"

namespace cv::render {

struct UiAtlasOptions {
    std::string regular_font{DEFAULT_REGULAR_FONT};
    std::string bold_font{DEFAULT_BOLD_FONT};  // optional: without it bold text uses the regular face
    int width = 2048;                          // pixels
    int height = 1024;
};

class UiAtlas {
public:
    static constexpr int PADDING = 4;  // transparent pixels around each piece (covers two mip levels)

    // False with the reason in *error: no regular font, or no room for everything.
    [[nodiscard]] bool build(const UiAtlasOptions& options, std::string* error);

    [[nodiscard]] const AtlasImage& image() const { return image_; }
    [[nodiscard]] const FontAtlas& font() const { return font_; }
    [[nodiscard]] const IconSet& icons() const { return icons_; }
    // The centre of the white block: plain-colour quads sample only this.
    [[nodiscard]] glm::vec2 white_uv() const { return white_uv_; }

private:
    AtlasImage image_;
    FontAtlas font_;
    IconSet icons_;
    glm::vec2 white_uv_{0.0f};
};

}  // namespace cv::render
