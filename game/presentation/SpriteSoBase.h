#pragma once
// A named sprite list (the settings icons, the button backgrounds). Sprites are the names images
// draw by (cv::ui::Image::set_sprite).
#include <string>
#include <string_view>
#include <vector>

class SpriteSoBase {
public:
    // The loaded set; content sets it when it loads the asset.
    inline static SpriteSoBase* Instance = nullptr;

    std::vector<std::string> SpriteList;

    // The first sprite of that name, or null.
    [[nodiscard]] const std::string* GetSprite(std::string_view spriteName) const;
    // Appends it unless the list already holds it.
    void Add(std::string sprite);
};
