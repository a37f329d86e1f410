/*
 * Keeps the scene's off-screen framebuffer and copies it to the window. A frame calls ensure(),
 * then bind(), draws, and ends with present(). A second, single-sampled framebuffer exists when
 * multisampling is on, as a stop between resolving and scaling. release() returns the object to
 * its empty state and serves the destructor, a rebuild and a failed build alike.
 */
#include "platform/render/gl_target.h"

#include <algorithm>

namespace cv::render {

namespace {

// The caller owns the returned id. Zero samples takes the plain storage call, and the renderbuffer
// binding is left at 0.
GLuint renderbuffer(GLenum format, int width, int height, int samples) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    if (samples > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return id;
}

}  // namespace

SceneTarget::~SceneTarget() {
    release();
}

void SceneTarget::release() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (resolve_framebuffer_ != 0) glDeleteFramebuffers(1, &resolve_framebuffer_);
    const GLuint buffers[3] = {color_, depth_, resolve_color_};
    for (const GLuint b : buffers) {
        if (b != 0) glDeleteRenderbuffers(1, &b);
    }
    framebuffer_ = color_ = depth_ = resolve_framebuffer_ = resolve_color_ = 0;
    width_ = height_ = 0;
    // The zeroed framebuffer_ is what forces the next ensure() to rebuild; -1 marks that no sample
    // count is held.
    samples_ = requested_samples_ = -1;
}

bool SceneTarget::ensure(int width, int height, int samples) {
    if (framebuffer_ != 0 && width == width_ && height == height_ && samples == requested_samples_)
        return true;
    // The old buffers go first, since the ids below are overwritten and would leak otherwise.
    release();
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    // A request of 8 where GL offers 4 becomes 4, and a negative request becomes 0.
    const int used = std::clamp(samples, 0, std::max(0, static_cast<int>(max_samples)));

    color_ = renderbuffer(GL_RGBA8, width, height, used);
    depth_ = renderbuffer(GL_DEPTH_COMPONENT24, width, height, used);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Colour and depth must share size and sample count for this check to pass.
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && used > 0) {
        // A multisampled picture cannot be scaled while it is resolved: resolve at its own size first.
        resolve_color_ = renderbuffer(GL_RGBA8, width, height, 0);
        glGenFramebuffers(1, &resolve_framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolve_framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolve_color_);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Drops whatever was made so far, so a failure leaves an empty target and the next call
        // tries again.
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    samples_ = used;
    // The unclamped request is kept for the early return: with 8 asked and 4 used, comparing
    // against samples_ would rebuild on each call.
    requested_samples_ = samples;
    return true;
}

void SceneTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // present() does not restore the viewport, so later drawing to the window has to set its own.
    glViewport(0, 0, width_, height_);
}

void SceneTarget::present(int window_width, int window_height) const {
    GLuint source = framebuffer_;
    const bool same_size = window_width == width_ && window_height == height_;
    // With equal sizes the last blit resolves the samples by itself, so the extra pass is needed
    // just for scaling.
    if (samples_ > 0 && !same_size) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_framebuffer_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolve_framebuffer_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // An enabled scissor test clips this blit too.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, window_width, window_height, GL_COLOR_BUFFER_BIT,
                      same_size ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace cv::render
