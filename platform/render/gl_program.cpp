/*
 * Compiles a vertex and a fragment shader, links them into a program that the object owns, and
 * looks up its uniforms and uniform blocks. Failures come back as a message holding the driver's
 * log, and an id of 0 stands for no program. Everything here needs a current GL context.
 */
#include "platform/render/gl_program.h"

#include <utility>

namespace cv::render {

// Goes in front of every source, since #version must come before any other code; the sources
// passed in must not carry their own.
const char* shader_version_line() {
#ifdef CV_RENDER_GLES
    return "#version 300 es\nprecision highp float;\n";
#else
    return "#version 330 core\n";
#endif
}

namespace {

std::string info_log(GLuint object, bool is_program) {
    GLint length = 0;
    if (is_program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length counts the terminating null, so 1 means an empty log.
    if (length <= 1) return "(no log)";
    std::string log(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    if (is_program) {
        glGetProgramInfoLog(object, length, &written, log.data());
    } else {
        glGetShaderInfoLog(object, length, &written, log.data());
    }
    // Drops the terminator, which written does not count: a length of 120 leaves 119 characters.
    log.resize(static_cast<std::size_t>(written));
    return log;
}

}  // namespace

// Returns a shader the caller must delete, or 0 with the reason in *error when that is not null.
GLuint compile_shader(GLenum stage, std::string_view source, std::string* error, std::string_view label) {
    const GLuint shader = glCreateShader(stage);
    if (shader == 0) {
        if (error) *error = "glCreateShader failed";
        return 0;
    }
    const char* parts[2] = {shader_version_line(), source.data()};
    // -1 marks the version line as null-terminated; the source gets an explicit length because a
    // string_view need not be.
    const GLint lengths[2] = {-1, static_cast<GLint>(source.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) {
            *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader '" +
                     std::string(label) + "' does not compile: " + info_log(shader, false);
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GlProgram::~GlProgram() {
    reset();
}

GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void GlProgram::reset() {
    if (id_ != 0) glDeleteProgram(id_);
    id_ = 0;
}

// Drops the old program first, so after a failed build the object is empty rather than still
// holding the earlier one.
bool GlProgram::build(std::string_view vertex_source, std::string_view fragment_source, std::string* error,
                      std::string_view label) {
    reset();
    const GLuint vs = compile_shader(GL_VERTEX_SHADER, vertex_source, error, label);
    if (vs == 0) return false;
    const GLuint fs = compile_shader(GL_FRAGMENT_SHADER, fragment_source, error, label);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps a deleted shader alive while it is attached, so detaching lets the deletes free
    // both at once. The linked program no longer needs them.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = "program '" + std::string(label) + "' does not link: " + info_log(program, true);
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

// Gives -1 for an unknown or optimized-out name too; the glUniform calls silently ignore that
// location.
GLint GlProgram::uniform(const char* name) const {
    if (id_ == 0) return -1;
    return glGetUniformLocation(id_, name);
}

// The binding belongs to the program object, so it must be set again after each build(). False
// means there is no program or no active block of that name.
bool GlProgram::bind_uniform_block(const char* name, GLuint binding) const {
    if (id_ == 0) return false;
    const GLuint index = glGetUniformBlockIndex(id_, name);
    if (index == GL_INVALID_INDEX) return false;
    glUniformBlockBinding(id_, index, binding);
    return true;
}

}  // namespace cv::render
