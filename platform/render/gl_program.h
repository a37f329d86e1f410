#pragma once
// GlProgram: a linked vertex + fragment shader program that deletes itself.
//
// Shader sources are written without a version line; build() prepends shader_version_line(), so
// the same text compiles on desktop GL 3.3 core and, in a CV_RENDER_GLES build, on OpenGL ES 3.0.
// Sources should therefore stick to the common subset: `in`/`out`, layout(location = N) on
// vertex inputs, one `out vec4` colour in the fragment shader, texture() for sampling.
//
// Needs a current GL context for build(), use() and destruction.
#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace cv::render {

// "#version 330 core\n" on desktop; "#version 300 es\nprecision highp float;\n" for ES.
[[nodiscard]] const char* shader_version_line();

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles both stages and links them, replacing any program held before. On failure the
    // compiler's or linker's log goes to *error (when given), prefixed with the stage and label,
    // and the object holds no program.
    [[nodiscard]] bool build(std::string_view vertex_source, std::string_view fragment_source,
                             std::string* error, std::string_view label = {});

    [[nodiscard]] bool valid() const { return id_ != 0; }
    [[nodiscard]] GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }
    // -1 when the program has no active uniform of that name (GL ignores uploads to -1).
    [[nodiscard]] GLint uniform(const char* name) const;
    // Binds a uniform block by name to a binding point; false when the block is absent.
    bool bind_uniform_block(const char* name, GLuint binding) const;
    void reset();

private:
    GLuint id_ = 0;
};

// Compiles one stage with the version line prepended; 0 on failure with the log in *error.
[[nodiscard]] GLuint compile_shader(GLenum stage, std::string_view source, std::string* error,
                                    std::string_view label = {});

}  // namespace cv::render
