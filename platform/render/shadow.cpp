/*
 * Computes the matrix that takes world points into the light's clip space, and owns the depth
 * texture and framebuffer a shadow pass draws into. resize() must succeed before begin(), which
 * leaves the map's framebuffer bound for the draws that follow. A failed resize() leaves the
 * object empty, with size 0.
 */
#include "platform/render/shadow.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace cv::render {

glm::mat4 light_view_projection(const glm::vec3& to_ground, const glm::vec3& centre, float radius,
                                int map_size) {
    glm::vec3 dir = glm::length(to_ground) > 0.0f ? glm::normalize(to_ground) : glm::vec3(0.0f, -1.0f, 0.0f);
    // lookAt cannot form its axes when up is parallel to the view direction, so a near-vertical
    // light takes Z as up.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 view = glm::lookAt(centre - dir * (radius * 2.0f), centre, up);
    // Snap the centre to the texel grid of the light's own axes: then moving the centre moves
    // every point of the map by whole texels.
    glm::mat4 snapped = view;
    if (map_size > 0 && radius > 0.0f) {
        const float texel = 2.0f * radius / static_cast<float>(map_size);
        const glm::mat4 axes = glm::lookAt(glm::vec3(0.0f), dir, up);
        const glm::vec4 c = axes * glm::vec4(centre, 1.0f);
        const glm::vec2 grid{std::round(c.x / texel) * texel, std::round(c.y / texel) * texel};
        // A fixed world point now lands at its light-axes position minus the grid value, so it
        // moves by whole texels only. With radius 10 and 1000 texels, a texel is 0.02: c.x = 0.047
        // rounds to 0.04 and the view shifts by 0.007.
        snapped = glm::translate(glm::mat4(1.0f), glm::vec3(c.x - grid.x, c.y - grid.y, 0.0f)) * view;
    }
    // The eye is 2 radii from the centre, so the sphere spans depths of 1 to 3 radii, with half a
    // radius spare at either end.
    const glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
    return projection * snapped;
}

ShadowMap::~ShadowMap() {
    release();
}

void ShadowMap::release() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    framebuffer_ = 0;
    texture_ = 0;
    size_ = 0;
}

bool ShadowMap::resize(int size) {
    if (size == size_ && texture_ != 0) return true;
    release();
    if (size <= 0) return false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    // With depth as the sole attachment, colour output and reads are turned off before the
    // completeness check.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        release();
        return false;
    }
    size_ = size;
    return true;
}

void ShadowMap::begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    // glClear obeys the depth mask, so depth writes must be enabled by now.
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace cv::render
