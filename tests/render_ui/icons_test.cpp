// The program's icons: every sprite the content names has a drawing, inline sprite tags find
// theirs, and unknown names give the placeholder.
#include "platform/render/icons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/presentation/SettingsButtonComponent.h"
#include "tests/render_ui/render_ui_fixture.h"

namespace {

using cv::render::SpriteFrame;
using render_ui_test::atlas;

nlohmann::json load(const std::string& file) {
    // good() tells only that the file opened, so a wrong path is reported here by file name, while
    // the content is judged by the parse below.
    std::ifstream in(std::string(COURTVALE_SOURCE_DIR) + "/content/data/" + file);
    EXPECT_TRUE(in.good()) << file;
    // With exceptions turned off, malformed JSON comes back as a discarded value. That is neither
    // an object nor an array, so collect_sprites adds no names from it.
    return nlohmann::json::parse(in, nullptr, false);
}

// Every string value of the keys that name sprites, anywhere in a JSON document.
void collect_sprites(const nlohmann::json& j, std::set<std::string>& out) {
    static const std::set<std::string> keys = {"sprite", "sprites", "logo", "jersey", "teamBackground"};
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (keys.contains(key)) {
                if (value.is_string()) out.insert(value.get<std::string>());
                if (value.is_array()) {
                    for (const auto& v : value) {
                        if (v.is_string()) out.insert(v.get<std::string>());
                    }
                }
            }
            // The search goes on below a matched key too, since its value may hold objects. In
            // {"sprites": [{"sprite": "a"}]} the array's element is not a string, and only this
            // descent reaches "a". Plain strings that it arrives at add nothing, so an unrelated
            // string is not taken for a sprite.
            collect_sprites(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) collect_sprites(v, out);
    }
}

// Opaque pixels of a drawing.
int opaque_pixels(const SpriteFrame& f) {
    const auto& image = atlas().image();
    // Texture coordinates go back to whole pixels by rounding, not truncation: a product of
    // 255.99998 must become 256, or the rectangle would take in a column of the neighbouring
    // drawing.
    const int x0 = static_cast<int>(std::lround(f.uv_min.x * image.width));
    const int y0 = static_cast<int>(std::lround(f.uv_min.y * image.height));
    const int x1 = static_cast<int>(std::lround(f.uv_max.x * image.width));
    const int y1 = static_cast<int>(std::lround(f.uv_max.y * image.height));
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        // The fourth channel is alpha. The threshold leaves out faint, half-transparent pixels,
        // and the far edges x1 and y1 are exclusive.
        for (int x = x0; x < x1; ++x) count += image.pixel(x, y)[3] > 200 ? 1 : 0;
    }
    return count;
}

TEST(Icons, EverySpriteTheContentNamesHasADrawing) {
    std::set<std::string> names;
    collect_sprites(load("sprites.json"), names);
    collect_sprites(load("league.json"), names);
    // The set holds each name once, however many entries share it. This has to be an ASSERT,
    // because the loop below would pass without checking much if the files gave few names.
    ASSERT_GE(names.size(), 11u + 9u);  // the sprite set and the league's portraits at least
    // These names come from code and not from the two JSON files, so they are added by hand.
    names.insert(SettingsButtonComponent::ON_BACKGROUND);
    names.insert(SettingsButtonComponent::OFF_BACKGROUND);
    names.insert("cash");  // the inline cash icon of the offer and reward texts
    for (const std::string& name : names) {
        const SpriteFrame f = atlas().icons().find(name);
        EXPECT_TRUE(f.found) << name;
        // Being found is not enough: a name could map to a blank or nearly blank area of the
        // atlas.
        EXPECT_GT(opaque_pixels(f), 500) << name;
    }
}

TEST(Icons, ToggleIconsInTheirOnAndOffStatesAreDifferentDrawings) {
    const auto& icons = atlas().icons();
    for (const char* base : {"ic_sound", "ic_music", "ic_vibro"}) {
        const SpriteFrame on = icons.find(std::string(base) + "_on");
        const SpriteFrame off = icons.find(std::string(base) + "_off");
        EXPECT_NE(on.uv_min, off.uv_min) << base;
        // Different positions in the atlas could still hold two copies of one picture. Unequal
        // pixel counts show that the shapes themselves differ.
        EXPECT_NE(opaque_pixels(on), opaque_pixels(off)) << base;
    }
}

TEST(Icons, UnknownNamesGiveThePlaceholder) {
    const auto& icons = atlas().icons();
    // The lookup is exact: a family's prefix with nothing after it, other letter case and a
    // trailing space all count as unknown.
    for (const char* name : {"", "no_such_sprite", "logo_", "IC_CASH", "ic_cash "}) {
        const SpriteFrame f = icons.find(name);
        EXPECT_FALSE(f.found) << '"' << name << '"';
        EXPECT_EQ(f.uv_min, icons.placeholder().uv_min);
        // The placeholder must itself be clearly visible, so that a missing sprite shows up on the
        // screen.
        EXPECT_GT(opaque_pixels(f), 1000);
    }
}

TEST(Icons, FamilyMembersShareADrawingInTheirOwnColours) {
    const auto& icons = atlas().icons();
    const SpriteFrame a = icons.find("logo_la_pumas");
    const SpriteFrame b = icons.find("logo_ny_falcons");
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.uv_min, b.uv_min);
    EXPECT_NE(a.tint, b.tint);
    EXPECT_EQ(icons.find("logo_la_pumas").tint, a.tint);  // the same every time
    // Portraits are not tinted: a face keeps its colours.
    EXPECT_EQ(icons.find("portrait_3").tint, glm::vec4(1.0f));
    // This portrait resolves to the same drawing as the default one.
    EXPECT_EQ(icons.find("portrait_3").uv_min, icons.find("portrait_default").uv_min);
}

TEST(Icons, BackgroundsAreNineSlicedAndIconsAreNot) {
    const auto& icons = atlas().icons();
    for (const char* name : {"btn_med_green_30px", "btn_med_gray_30px", "panel_bg", "team_bg_la_pumas"}) {
        const SpriteFrame f = icons.find(name);
        EXPECT_TRUE(f.sliced()) << name;
        // Opposite borders must leave a middle part to stretch. Borders of 30 and 30 fit a frame
        // 64 wide with 4 left over, but not one 60 wide.
        EXPECT_LT(f.border.x + f.border.z, f.size.x) << name;
        EXPECT_LT(f.border.y + f.border.w, f.size.y) << name;
    }
    for (const char* name : {"ic_cash", "ic_settings", "star", "logo_la_pumas"})
        EXPECT_FALSE(icons.find(name).sliced()) << name;
}

TEST(Icons, InlineSpriteTagsFindTheirIcon) {
    const auto& icons = atlas().icons();
    const glm::vec2 cash = icons.find("ic_cash").uv_min;
    const glm::vec2 star = icons.find("star").uv_min;
    const glm::vec2 none = icons.placeholder().uv_min;
    struct Case {
        const char* asset;
        const char* name;
        int index;
        glm::vec2 expected;
    };
    // A sprite name decides over the set and the index, as "cash" with "star" shows. Without a
    // name the index picks from the set, -1 gives its first sprite, and an empty set name means
    // the default set. An unknown set or an index outside the set gives the placeholder.
    const Case cases[] = {
        {"cash", "", 0, cash},                         // <sprite="cash" index=0>
        {"cash", "", -1, cash},                        // <sprite="cash">
        {"cash", "", 3, none},                         // the cash set has one sprite
        {"", "star", -1, star},                        // <sprite name="star">
        {"cash", "star", 0, star}, {"", "", 0, cash},  // <sprite=0>: the default set starts with cash
        {"", "", 2, star},         {"", "", 99, none}, {"", "", -7, none}, {"nonsense", "", 0, none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(icons.inline_sprite(c.asset, c.name, c.index).uv_min, c.expected)
            << c.asset << " / " << c.name << " / " << c.index;
    }
}

}  // namespace
