// The training scene drawn by the scene renderer, a ball in flight with its trail, at each
// quality: milliseconds per draw (glFinish included, so the GL work is counted, not just its
// submission), draw calls and triangles, and heap allocations per warm draw (the target is none).
//
// Needs a display: run under `xvfb-run -a`. With CV_RENDER_SNAPSHOT=folder set, it also writes
// one picture per quality there (scene_high.png, ...), for looking at.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/shapes/Shapes.h"
#include "platform/render/scene_renderer.h"
#include "tests/render_meshes/training_scene.h"
#include "tests/support/alloc_counter.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A hidden window with a GL 3.3 core context, for as long as the benchmark runs.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;

    GlWindow() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) {
            error = SDL_GetError();
            return;
        }
        context = SDL_GL_CreateContext(window);
        if (!context) error = SDL_GetError();
    }
    ~GlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

void WritePicture(const std::filesystem::path& path) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth * kHeight * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    stbi_write_png(path.string().c_str(), kWidth, kHeight, 4, pixels.data(), kWidth * 4);
}

void BM_DrawTrainingScene(benchmark::State& state) {
    const auto quality = static_cast<cv::render::Quality>(state.range(0));
    GlWindow gl;
    if (!gl.error.empty()) {
        state.SkipWithError(("no GL window (run under xvfb-run -a): " + gl.error).c_str());
        return;
    }
    render_test::TrainingScene scene;
    std::string error;
    if (!scene.start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    scene.shoot();
    shapes::RegisterAll();
    cv::render::SceneRenderer renderer;
    if (const cv::Status started = renderer.init(); !started) {
        state.SkipWithError(started.error().c_str());
        return;
    }
    renderer.set_quality(quality);
    // Warm: targets made, buffers grown, the driver's state variants compiled.
    cv::render::DrawStats stats;
    for (int i = 0; i < 5; ++i) stats = renderer.draw(scene.scene(), kWidth, kHeight);
    glFinish();
    if (const char* folder = std::getenv("CV_RENDER_SNAPSHOT")) {
        WritePicture(std::filesystem::path(folder) /
                     (std::string("scene_") + cv::render::quality_name(quality) + ".png"));
    }

    std::uint64_t allocations = 0;
    std::int64_t draws = 0;
    for (auto _ : state) {
        const test_support::AllocationCounter counter;
        stats = renderer.draw(scene.scene(), kWidth, kHeight);
        allocations += counter.count();
        glFinish();
        ++draws;
    }
    state.SetLabel(cv::render::quality_name(quality));
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["allocations_per_draw"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(draws ? draws : 1));
}

BENCHMARK(BM_DrawTrainingScene)
    ->Arg(static_cast<int>(cv::render::Quality::High))
    ->Arg(static_cast<int>(cv::render::Quality::Medium))
    ->Arg(static_cast<int>(cv::render::Quality::Low))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
