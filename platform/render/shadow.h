#pragma once
// The sun's shadow: an orthographic depth map over the court, read with hardware comparison and
// a 3 x 3 filter (soft edges).
//
// light_view_projection() is plain math (tested headless): world to the light's clip space for a
// sun shining along `to_ground`, covering a sphere of `radius` around `centre`. The centre is
// snapped to whole texels of a map of `map_size`, so edges do not crawl when the centre moves.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

namespace cv::render {

[[nodiscard]] glm::mat4 light_view_projection(const glm::vec3& to_ground, const glm::vec3& centre,
                                              float radius, int map_size);

// A depth texture with its framebuffer. Needs a current GL context.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // (Re)makes the map at size x size texels; false when the framebuffer is incomplete.
    [[nodiscard]] bool resize(int size);
    void release();
    [[nodiscard]] int size() const { return size_; }
    [[nodiscard]] GLuint texture() const { return texture_; }
    // Binds its framebuffer and viewport and clears the depth.
    void begin() const;

private:
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    int size_ = 0;
};

}  // namespace cv::render
