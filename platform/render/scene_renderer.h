#pragma once
// SceneRenderer: draws the 3D scene of a cv::Scene from its main camera (cv::Camera::main()).
//
// Each draw walks the active objects and draws every enabled cv::Renderer by its mesh name (the
// meshes of the mesh library, mesh_library.h, as init() found it; an unknown name draws a unit box
// and is logged once), coloured by its materials' "_BaseColor", lit by one directional light with a shadow
// map, under a sky. Trails (cv::TrailRenderer), particle systems (cv::ParticleSystem) and the hoop's net (the
// cloth nodes of the "net" line renderer's cv::Cloth) are drawn from their live state.
//
// The scene is drawn at the quality's resolution scale and multisampling into an off-screen
// target, then shown on the bound default framebuffer at width x height; the UI pass draws over it.
// On return: framebuffer 0 bound, viewport (0, 0, width, height), depth test, blending and face
// culling off, program and vertex array 0.
//
// Needs a current GL 3.3 core (or ES 3.0) context from init() on, also for destruction. Once warm
// (the scene's meshes seen once, the buffers grown to the scene's size) a draw allocates nothing.
#include <memory>

#include "platform/core/result.h"
#include "platform/render/draw_stats.h"
#include "platform/render/quality.h"

namespace cv {
class Scene;
}

namespace cv::render {

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders and builds and uploads every mesh of cv::render::meshes(), so content
    // registers its shapes first; a failure says why (a shader that does not compile).
    [[nodiscard]] cv::Status init();
    [[nodiscard]] bool ready() const;

    // Takes effect at the next draw (targets are rebuilt then, once).
    void set_quality(Quality quality);
    [[nodiscard]] Quality quality() const;

    // Draws the scene into the default framebuffer of width x height pixels. Without a main
    // camera it draws the sky only. A side of zero or less draws nothing.
    DrawStats draw(const cv::Scene& scene, int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cv::render
