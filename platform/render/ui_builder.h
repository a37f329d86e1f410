#pragma once
// UiBuilder: the CPU half of the UI pass. It walks a scene's canvases and world texts and writes
// one UiDrawList for a screen of a given size; no GL is involved, so tests run it headless.
//
// Canvases: every enabled root canvas of an active object, laid out for width x height pixels by
// its scaler, exactly as the raycast lays it out (platform/ui/raycast.h), so what is drawn is what
// takes the touches. A disabled canvas hides its subtree. Drawing order: canvas sort order, then
// hierarchy order (depth first; later siblings over earlier ones).
//  - Graphics multiply their colour's alpha by the canvas groups above them (fold_groups); what
//    ends up fully transparent emits no vertices at all.
//  - Images: the sprite by name (icons.h), a plain colour without one; Filled images show their
//    fill amount (horizontal, vertical, radial 90 / 180 / 360 from their origin, either way round);
//    sprites with borders are nine-sliced.
//  - Buttons tint their own object's first graphic as the field's engines do by default: pressed
//    while the event system's press belongs to the button and the pointer is still over it
//    (EventSystem::pressed_object / hovered_object), disabled while not interactable.
//  - Texts: TextLayout in the element's rectangle, inline sprites included.
//  - Masks (platform/ui/rect_mask.h): each graphic's clip, the intersection of the masks above it,
//    becomes the scissor rectangle of its draw command, rounded to whole pixels; a graphic whose
//    clip is empty emits nothing. Neighbours with the same clip share one command.
// World texts: a Text with no canvas above it and no RectTransform stands at its object's world
// position, its font size in metres times the object's scale, facing the main camera
// (cv::Camera::main()); texts behind the camera or without a main camera are not drawn. They go
// below the canvases, far ones first. A world text with a screen placement (cv::ui::Text::
// ScreenPlacement) is drawn in its box instead, among the canvases by its sort order (before the
// canvases of the same order), on the condition above.
// Outlines: a text with an outline draws every glyph grown by the outline's width in the outline
// colour first, then the glyphs, so no rim covers a neighbouring letter.
//
// Once the scratch lists have grown to the scene, a build allocates nothing (an unknown sprite
// name costs one warning line, once per name).
#include <glm/common.hpp>  // rect.h uses glm::min and glm::max
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/render/ui_draw_list.h"
#include "platform/render/ui_text_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/rect.h"

namespace cv {
class Scene;
class SceneObject;
}  // namespace cv

namespace cv::ui {
class Graphic;
class Image;
class Text;
}  // namespace cv::ui

namespace cv::render {

class UiAtlas;

class UiBuilder {
public:
    static constexpr glm::vec4 PRESSED_TINT{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr glm::vec4 DISABLED_TINT = cv::ui::Button::DEFAULT_DISABLED_TINT;

    explicit UiBuilder(const UiAtlas& atlas);

    void build(const cv::Scene& scene, int width, int height, UiDrawList& out);

private:
    struct Walk;
    struct Item {
        const cv::ui::Graphic* graphic = nullptr;
        cv::ui::Layout layout;
        float scale = 1.0f;  // screen pixels per canvas unit
        float alpha = 1.0f;  // the groups' alpha
        cv::ui::Rect clip;   // scissor, pixels (min top-left); the screen when nothing clips
        int sort_order = 0;
        int sequence = 0;
        bool placed = false;  // a world text drawn in its screen box
    };
    struct WorldItem {
        const cv::ui::Text* text = nullptr;
        float depth = 0.0f;
        int sequence = 0;
    };

    void visit(const cv::SceneObject& o, Walk walk);
    [[nodiscard]] cv::ui::Rect scissor(const Walk& walk) const;
    void emit(const Item& item, UiDrawList& out);
    void emit_image(const cv::ui::Image& image, const Item& item, glm::vec4 color, UiDrawList& out);
    void emit_text(const cv::ui::Text& text, const cv::ui::Layout& layout, float scale, glm::vec4 color,
                   bool wrap, UiDrawList& out);
    void emit_world_texts(UiDrawList& out);
    void emit_placed_text(const cv::ui::Text& text, UiDrawList& out);
    [[nodiscard]] glm::vec4 button_tint(const cv::ui::Graphic& graphic) const;
    void warn_unknown_sprite(const std::string& name);

    const UiAtlas* atlas_;
    TextLayout text_;
    std::vector<Item> items_;
    std::vector<WorldItem> world_;
    std::vector<std::string> warned_;
    int width_ = 0;
    int height_ = 0;
    int sequence_ = 0;
};

}  // namespace cv::render
