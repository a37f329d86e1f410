// The scene renderer drawing into a hidden window's GL 3.3 core context: the training scene at
// each quality (sky above, court below, the shadow pass only where there are shadows), quality
// switched between draws, the box and one warning for an unknown mesh name, the state it leaves
// for the UI pass, and a warm draw that allocates nothing. The shaders also compile for
// OpenGL ES 3.0 with nothing but the ES version line.
#include "platform/render/scene_renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/shapes/Shapes.h"
#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/core/renderer.h"
#include "platform/physics/cloth.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_shaders.h"
#include "tests/render_meshes/training_scene.h"
#include "tests/support/alloc_counter.h"

namespace {

using namespace cv::render;

constexpr int kWidth = 270;
constexpr int kHeight = 480;

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (display && *display) || (driver && *driver);
}

// A hidden window with a context of the asked profile.
class Context {
public:
    Context(bool es) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            error_ = SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) error_ = SDL_GetError();
    }
    ~Context() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    const std::string& error() const { return error_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

#define REQUIRE_CONTEXT(context)                                             \
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a"; \
    ASSERT_TRUE((context).error().empty()) << "no GL context: " << (context).error()

struct Rgb {
    float r, g, b;
};

std::vector<unsigned char> ReadPixels() {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth * kHeight * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The mean colour of a band of rows, counted from the top of the picture.
Rgb Band(const std::vector<unsigned char>& pixels, int top, int bottom) {
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        const int row = kHeight - 1 - y;  // GL rows start at the bottom
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* p = &pixels[static_cast<std::size_t>((row * kWidth + x) * 4)];
            for (int c = 0; c < 3; ++c) sum[c] += p[c] / 255.0;
            ++n;
        }
    }
    return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n)};
}

class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a";
        ASSERT_TRUE(context_.error().empty()) << "no GL context: " << context_.error();
        std::string error;
        ASSERT_TRUE(scene_.start(&error)) << error;
        shapes::RegisterAll();
        const cv::Status started = renderer_.init();
        ASSERT_TRUE(started.ok()) << started.error();
    }

    Context context_{false};
    render_test::TrainingScene scene_;
    SceneRenderer renderer_;
};

TEST(RenderShaders, CompileOnCoreAndOnEsWithOnlyTheVersionLine) {
    struct Pair {
        const char* name;
        const char* vertex;
        const char* fragment;
    };
    const Pair pairs[] = {{"mesh", shaders::kMeshVertex, shaders::kMeshFragment},
                          {"shadow", shaders::kShadowVertex, shaders::kShadowFragment},
                          {"sky", shaders::kSkyVertex, shaders::kSkyFragment},
                          {"effect", shaders::kEffectVertex, shaders::kEffectFragment}};
    {
        Context core(false);
        REQUIRE_CONTEXT(core);
        EXPECT_STREQ(shader_version_line(), "#version 330 core\n");
        for (const Pair& p : pairs) {
            GlProgram program;
            std::string error;
            EXPECT_TRUE(program.build(p.vertex, p.fragment, &error, p.name)) << error;
            EXPECT_TRUE(program.valid());
        }
        // A broken source is refused with the compiler's words and the program's name.
        GlProgram broken;
        std::string error;
        EXPECT_FALSE(
            broken.build("void main() { gl_Position = nope; }", shaders::kShadowFragment, &error, "broken"));
        EXPECT_FALSE(broken.valid());
        EXPECT_NE(error.find("vertex shader 'broken'"), std::string::npos) << error;
        EXPECT_EQ(broken.uniform("u_model"), -1);
    }
    Context es(true);
    REQUIRE_CONTEXT(es);
    // The ES build's version line, in front of the very same sources.
    const char* es_line = "#version 300 es\nprecision highp float;\n";
    for (const Pair& p : pairs) {
        for (const auto& [stage, source] :
             {std::pair{GL_VERTEX_SHADER, p.vertex}, std::pair{GL_FRAGMENT_SHADER, p.fragment}}) {
            const GLuint shader = glCreateShader(stage);
            const char* parts[2] = {es_line, source};
            glShaderSource(shader, 2, parts, nullptr);
            glCompileShader(shader);
            GLint ok = GL_FALSE;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            char log[2048] = {};
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            EXPECT_EQ(ok, GL_TRUE) << p.name << ": " << log;
            glDeleteShader(shader);
        }
    }
}

TEST_F(RenderScene, DrawsSkyAboveAndCourtBelowAtEveryQuality) {
    int high_draws = 0;
    for (const Quality q : {Quality::High, Quality::Medium, Quality::Low}) {
        SCOPED_TRACE(quality_name(q));
        renderer_.set_quality(q);
        EXPECT_EQ(renderer_.quality(), q);
        const DrawStats stats = renderer_.draw(scene_.scene(), kWidth, kHeight);
        EXPECT_GT(stats.draw_calls, 8);
        EXPECT_GT(stats.triangles, 5000);
        if (q == Quality::High) high_draws = stats.draw_calls;
        if (q == Quality::Low) {
            EXPECT_LT(stats.draw_calls, high_draws) << "no shadow pass";
        }
        const auto pixels = ReadPixels();
        const Rgb sky = Band(pixels, 0, kHeight / 12);
        EXPECT_GT(sky.b, sky.r + 0.15f) << "blue sky at the top";
        const Rgb floor = Band(pixels, kHeight * 11 / 12, kHeight);
        EXPECT_GT(floor.r, floor.b + 0.15f) << "the court's warm floor at the bottom";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(RenderScene, LeavesTheStateTheUiPassExpects) {
    glEnable(GL_SCISSOR_TEST);  // left over from a UI pass: the scene must not be clipped by it
    glScissor(0, 0, 1, 1);
    renderer_.draw(scene_.scene(), kWidth, kHeight);
    GLint framebuffer = -1;
    GLint viewport[4] = {};
    GLint program = -1;
    GLint vao = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    EXPECT_EQ(framebuffer, 0);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(vao, 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    // The whole picture was drawn, not only the scissor's pixel.
    const auto pixels = ReadPixels();
    const Rgb sky = Band(pixels, 0, kHeight / 12);
    EXPECT_GT(sky.b, 0.5f);
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(RenderScene, UnknownMeshDrawsABoxAndWarnsOnce) {
    const DrawStats before = renderer_.draw(scene_.scene(), kWidth, kHeight);
    cv::SceneObject& crate = scene_.scene().create_object("Crate");
    auto& look = crate.add_component<cv::Renderer>(cv::RendererKind::Mesh, "no_such_mesh");
    auto red = cv::Material::create("Red");
    red->set_color("_BaseColor", {1.0f, 0.0f, 0.0f, 1.0f});
    look.set_shared_material(red);
    // Right in front of the camera, filling the middle of the picture.
    const cv::Camera* camera = cv::Camera::main();
    ASSERT_NE(camera, nullptr);
    crate.transform().set_position(camera->transform().position() + camera->transform().forward() * 1.5f);
    crate.transform().set_rotation(camera->transform().rotation());
    cv::log::Capture capture;
    const DrawStats first = renderer_.draw(scene_.scene(), kWidth, kHeight);
    const auto pixels = ReadPixels();
    renderer_.draw(scene_.scene(), kWidth, kHeight);
    std::size_t warnings = 0;
    for (const cv::log::Line& line : capture.lines()) {
        if (line.text.find("no_such_mesh") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 1u);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 0u);
    // One more piece drawn (its shadow too on high), and it is red in the middle.
    EXPECT_GT(first.draw_calls, before.draw_calls);
    const int row = kHeight / 2;
    const unsigned char* middle = &pixels[static_cast<std::size_t>((row * kWidth + kWidth / 2) * 4)];
    EXPECT_GT(middle[0], 100);
    EXPECT_LT(middle[1], 60);
    EXPECT_LT(middle[2], 60);
}

TEST_F(RenderScene, WarmDrawsAllocateNothing) {
    scene_.shoot();  // a ball in flight with its trail, the net moving
    for (const Quality q : {Quality::High, Quality::Low}) {
        SCOPED_TRACE(quality_name(q));
        renderer_.set_quality(q);
        for (int i = 0; i < 3; ++i) renderer_.draw(scene_.scene(), kWidth, kHeight);
        // The game runs on between draws, as it does in the window.
        std::uint64_t during_draws = 0;
        for (int i = 0; i < 20; ++i) {
            scene_.frame();
            const test_support::AllocationCounter draw;
            renderer_.draw(scene_.scene(), kWidth, kHeight);
            during_draws += draw.count();
        }
        EXPECT_EQ(during_draws, 0u);
    }
}

// A ball inside the net is seen through its front strands: some of the ball's pixels are strands
// drawn over it, the rest show the ball. The same ball just in front of the net hides the net.
TEST_F(RenderScene, TheNetsFrontStrandsCoverABallInsideItAndNotOneInFront) {
    scene_.frames(3);  // the cloth in the world, hanging still
    const cv::Cloth* cloth = scene_.scene().find_first<cv::Cloth>();
    ASSERT_NE(cloth, nullptr);
    ASSERT_TRUE(cloth->in_world());
    const glm::vec3 rim = cloth->transform().position();
    cv::Camera* camera = cv::Camera::main();
    ASSERT_NE(camera, nullptr);

    cv::SceneObject& ball = scene_.scene().create_object("TestBall");
    auto& look = ball.add_component<cv::Renderer>(cv::RendererKind::Mesh, shapes::kBall);
    auto orange = cv::Material::create("TestOrange", "unlit");
    orange->set_color("_BaseColor", {0.9f, 0.35f, 0.05f, 1.0f});
    look.set_shared_material(orange);

    struct Case {
        const char* name;
        float towards_camera;  // metres from the net's axis
        bool strands_over_ball;
    };
    for (const Case& c : {Case{"inside", 0.0f, true}, Case{"in front", 0.45f, false}}) {
        SCOPED_TRACE(c.name);
        // Level with the net's middle, 1.2 m away: the ball fills the middle of the picture.
        const glm::vec3 centre = rim + glm::vec3(0.0f, -0.2f, 0.0f);
        camera->transform().set_position(centre + glm::vec3(0.0f, 0.0f, -1.2f));
        camera->transform().look_at(centre);
        ball.transform().set_position(centre + glm::vec3(0.0f, 0.0f, -c.towards_camera));
        renderer_.draw(scene_.scene(), kWidth, kHeight);
        const auto pixels = ReadPixels();
        // The ball's middle: a square well inside its outline at either distance.
        int white = 0, orange_pixels = 0, total = 0;
        for (int y = kHeight / 2 - 12; y < kHeight / 2 + 12; ++y) {
            for (int x = kWidth / 2 - 12; x < kWidth / 2 + 12; ++x) {
                const unsigned char* p = &pixels[static_cast<std::size_t>((y * kWidth + x) * 4)];
                ++total;
                if (p[0] > 150 && p[1] > 150 && p[2] > 150) ++white;
                if (p[0] > 150 && p[2] < 90) ++orange_pixels;
            }
        }
        EXPECT_GT(orange_pixels, total / 3) << "the ball shows";
        if (c.strands_over_ball) {
            EXPECT_GT(white, total / 20) << "front strands over the ball";
        } else {
            EXPECT_EQ(white, 0) << "the ball in front hides the net";
        }
    }
}

TEST_F(RenderScene, NothingForAnEmptyWindowAndSkyWithoutACamera) {
    EXPECT_EQ(renderer_.draw(scene_.scene(), 0, kHeight).draw_calls, 0);
    EXPECT_EQ(renderer_.draw(scene_.scene(), kWidth, -3).draw_calls, 0);
    cv::Camera* camera = cv::Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->set_enabled(false);
    const DrawStats sky = renderer_.draw(scene_.scene(), kWidth, kHeight);
    EXPECT_EQ(sky.draw_calls, 1);
    const auto pixels = ReadPixels();
    EXPECT_GT(Band(pixels, 0, kHeight / 4).b, 0.6f);
    camera->set_enabled(true);
}

}  // namespace
