#pragma once
// UiRenderer: draws every user-interface canvas of a scene over the 3D picture, and the texts that
// stand in the world (a Text with no canvas above it), turned to the main camera.
//
// The geometry comes from UiBuilder (ui_builder.h), which needs no GL; this class owns the atlas
// texture, the shader and the buffers, and submits the builder's draw list. Canvases are drawn by
// sort order, later siblings over earlier ones, world texts below every canvas.
//
// Expects the state SceneRenderer leaves (framebuffer 0 bound, depth test off). On return:
// blending and scissor test off, program, vertex array and texture 0.
//
// Needs a current GL 3.3 core (or ES 3.0) context from init() on, also for destruction. Once warm
// (the buffers grown to the largest frame seen) a draw allocates nothing.
#include <memory>

#include "platform/core/result.h"
#include "platform/render/draw_stats.h"

namespace cv {
class Scene;
}

namespace cv::render {

class UiAtlas;
class UiBuilder;
struct UiDrawList;

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Bakes the font and icon atlas, compiles the shader and makes the buffers; a failure says
    // why (a missing font file, a shader that does not compile).
    [[nodiscard]] cv::Status init();
    [[nodiscard]] bool ready() const;

    // Draws the scene's canvases into the bound framebuffer of width x height pixels. A side of
    // zero or less draws nothing.
    DrawStats draw(const cv::Scene& scene, int width, int height);

    // The CPU side, for tools and tests that want to look at what was drawn. Null before init().
    [[nodiscard]] const UiAtlas* atlas() const;
    [[nodiscard]] const UiDrawList* last_draw_list() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cv::render
