#pragma once
// The off-screen target the scene is drawn into: colour and depth at the quality's resolution and
// multisample count, then shown on the default framebuffer at the window's size (resolved, and
// scaled with linear filtering when the resolution is lowered). Needs a current GL context.
#include <epoxy/gl.h>

namespace cv::render {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Makes (or keeps) the buffers for this size and sample count (clamped to what GL offers);
    // false when the framebuffer is incomplete.
    [[nodiscard]] bool ensure(int width, int height, int samples);
    void release();
    void bind() const;
    // Copies the picture to framebuffer 0 at window_width x window_height.
    void present(int window_width, int window_height) const;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] int samples() const { return samples_; }

private:
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    GLuint resolve_framebuffer_ = 0;  // only for multisampled targets drawn at a lower resolution
    GLuint resolve_color_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = -1;
    int requested_samples_ = -1;
};

}  // namespace cv::render
