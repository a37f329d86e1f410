#pragma once
// IconSet: the game's sprites, drawn by the program into the user-interface atlas.
//
// Images and inline text sprites name their sprite (cv::ui::Image::set_sprite, <sprite=...>);
// this is where a name becomes pixels. Every sprite the content names has a drawing: the settings
// icons and toggle backgrounds, the cash icon, the panel, and the league's portraits, team logos,
// jerseys and card backgrounds (one shape per family, tinted per name), the player card's four
// covers and its pose pictures, the shine streak, and the leaderboard's row backgrounds (one per
// band colour). A name nobody drew gives the placeholder, a magenta square with a question mark,
// and never fails.
//
// Button and panel backgrounds have borders: they are drawn nine-sliced, so their round corners
// keep their radius at any size.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/font_atlas.h"
#include "platform/render/ui_atlas_image.h"

namespace cv::render {

struct SpriteFrame {
    glm::vec2 uv_min{0.0f};  // top-left corner in the atlas
    glm::vec2 uv_max{0.0f};  // bottom-right corner
    glm::vec2 size{0.0f};    // pixels of the drawing
    // Nine-slice borders in pixels of the drawing: left, bottom, right, top. All zero: stretched.
    glm::vec4 border{0.0f};
    // Multiplies the image's colour (family members share one drawing in different colours).
    glm::vec4 tint{1.0f};
    bool found = false;  // false: this is the placeholder

    [[nodiscard]] bool sliced() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    [[nodiscard]] float aspect() const { return size.y > 0.0f ? size.x / size.y : 1.0f; }
};

class IconSet {
public:
    static constexpr int ICON_SIZE = 128;  // pixels per side of most drawings

    // Draws every icon into the image; false when the atlas has no room (with *error).
    [[nodiscard]] bool build(AtlasImage& image, AtlasPacker& packer, const FontAtlas& font,
                             std::string* error);

    // The sprite of that name: a drawing, an alias of one ("cash" is "ic_cash"), a family member
    // ("logo_la_pumas"), or the placeholder (found == false). Allocates nothing.
    [[nodiscard]] SpriteFrame find(std::string_view name) const;
    [[nodiscard]] bool has(std::string_view name) const { return find(name).found; }

    // An inline text sprite: <sprite name="x">, <sprite="asset" index=N> or <sprite=N>. A named
    // asset is the sprite set of that icon, so its index 0 is the icon; <sprite=N> counts through
    // DEFAULT_SPRITE_ASSET.
    [[nodiscard]] SpriteFrame inline_sprite(std::string_view asset, std::string_view name, int index) const;

    [[nodiscard]] const SpriteFrame& placeholder() const { return placeholder_; }
    // The drawings' own names (aliases and families not included).
    [[nodiscard]] std::vector<std::string> names() const;

    // The default inline sprite asset, by index.
    static constexpr std::string_view DEFAULT_SPRITE_ASSET[] = {"cash",  "coin",  "star",      "settings",
                                                                "sound", "music", "vibration", "close"};

private:
    struct Entry {
        std::string name;
        SpriteFrame frame;
    };
    [[nodiscard]] const SpriteFrame* exact(std::string_view name) const;

    std::vector<Entry> entries_;  // sorted by name
    SpriteFrame placeholder_;
};

}  // namespace cv::render
