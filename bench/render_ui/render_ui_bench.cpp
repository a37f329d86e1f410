// The UI pass: laying out the game's screens into the draw list (the CPU half, every frame) and,
// where a display can be made, submitting it with GL. Each benchmark reports heap allocations per
// frame of the measured call only, counted by the shared counting operator new
// (tests/support/alloc_counter.h); a warm frame must allocate nothing, also while a label changes
// its text every frame.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "content/templates/FeedbackCanvases.h"
#include "game/presentation/HoveringTextCanvasController.h"
#include "game/presentation/SettingsUIController.h"
#include "game/presentation/SpriteSoBase.h"
#include "game/progression/CurrencyCanvasController.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/input/pointer_input.h"
#include "platform/input/pointer_source.h"
#include "platform/render/ui_atlas.h"
#include "platform/render/ui_builder.h"
#include "platform/render/ui_draw_list.h"
#include "platform/render/ui_renderer.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/support/alloc_counter.h"

namespace {

constexpr double kFrameDt = 1.0 / 60.0;

// The game's screens, shown: the money bar, the settings panel with its toggles (one held down),
// the feedback texts and the floating message, and two texts standing in the world.
class Screens {
public:
    Screens() {
        cv::Store::set_current(store_.get());
        std::ifstream in(std::string(COURTVALE_CONTENT_DIR) + "/sprites.json");
        const auto sprites = nlohmann::json::parse(in, nullptr, false);
        if (sprites.contains("sprites")) {
            for (const auto& name : sprites["sprites"]) sprites_.Add(name.get<std::string>());
        }
        SpriteSoBase::Instance = &sprites_;
        engine_.add_module<cv::TweenManager>();
        cv::Scene& scene = engine_.scene();
        scene.instantiate(cv::Template{
            "Screens", [](cv::SceneObject& root) {
                root.scene().create_object("EventSystem", &root).add_component<cv::ui::EventSystem>();
                templates::AddCurrencyManager(root);
                templates::AddAnimatedTextCanvas(root);
                templates::AddCurrencyCanvas(root);
                templates::AddHoveringTextCanvas(root);
                templates::AddSettingsCanvas(root);
            }});
        cv::SceneObject& eye = scene.create_object("Camera");
        eye.add_component<cv::Camera>().set_main(true);
        for (const char* name : {"PerfectText", "MoneyText"}) {
            if (cv::SceneObject* o = scene.find_object(name)) {
                o->transform().set_position({0.0f, 2.0f, 12.0f});
                o->transform().set_local_scale(glm::vec3(1.0f));
            }
        }
        engine_.frame(kFrameDt);
        CurrencyCanvasController::Instance()->Show();
        SettingsUIController::Instance()->Show();
        HoveringTextCanvasController::Instance->PlayAnimation("AD IS NOT READY");
        for (int i = 0; i < 30; ++i) engine_.frame(kFrameDt);
        if (cv::SceneObject* toggle = scene.find_object(templates::kMusicToggle)) {
            finger_.press(toggle->get_component<cv::ui::RectTransform>()->screen_rect().center());
            engine_.frame(kFrameDt);
        }
        money_ = CurrencyCanvasController::Instance()->m_moneyField;
    }
    ~Screens() {
        engine_.scene().destroy_all();
        SpriteSoBase::Instance = nullptr;
        cv::Store::set_current(nullptr);
    }

    cv::Scene& scene() { return engine_.scene(); }
    cv::ui::Text* money() { return money_; }

private:
    std::unique_ptr<cv::Store> store_ = cv::Store::open_in_memory();
    SpriteSoBase sprites_;
    cv::Engine engine_;
    cv::PointerInput& input_ = engine_.add_module<cv::PointerInput>(engine_.clock());
    cv::ManualPointerSource& finger_ = input_.emplace_source<cv::ManualPointerSource>();
    cv::ui::Text* money_ = nullptr;
};

const cv::render::UiAtlas& shared_atlas() {
    static const cv::render::UiAtlas atlas = [] {
        cv::render::UiAtlas a;
        std::string error;
        if (!a.build(cv::render::UiAtlasOptions{}, &error))
            std::fprintf(stderr, "atlas: %s\n", error.c_str());
        return a;
    }();
    return atlas;
}

void report(benchmark::State& state, std::uint64_t allocs, const cv::render::UiDrawList& list) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["triangles"] = static_cast<double>(list.triangle_count());
    state.counters["commands"] = static_cast<double>(list.commands.size());
}

// Lays the screens out; with `changing`, the money label shows a new number every frame.
void build_frames(benchmark::State& state, bool changing) {
    Screens screens;
    cv::render::UiBuilder builder(shared_atlas());
    cv::render::UiDrawList list;
    std::string label;
    int money = 1000;
    // Warm up: the lists grow to the scene here.
    for (int i = 0; i < 10; ++i) builder.build(screens.scene(), 1080, 1920, list);

    std::uint64_t allocs = 0;
    for (auto _ : state) {
        if (changing && screens.money()) {
            label = std::to_string(money++ % 100000);
            screens.money()->set_text(label);  // the label's own parse is not the UI pass's cost
        }
        const test_support::AllocationCounter counter;
        builder.build(screens.scene(), 1080, 1920, list);
        allocs += counter.count();
        benchmark::DoNotOptimize(list.vertices.data());
    }
    report(state, allocs, list);
}

void BM_UiBuild_Screens(benchmark::State& state) {
    build_frames(state, false);
}
BENCHMARK(BM_UiBuild_Screens);

void BM_UiBuild_ScreensWithCountingLabel(benchmark::State& state) {
    build_frames(state, true);
}
BENCHMARK(BM_UiBuild_ScreensWithCountingLabel);

// The whole pass with GL: build, upload, draw (run under xvfb-run; skipped without a display).
void BM_UiDraw_Gl(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display for a GL context");
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    {
        Screens screens;
        cv::render::UiRenderer ui;
        if (const cv::Status started = ui.init(); !started) {
            state.SkipWithError(started.error().c_str());
        } else {
            for (int i = 0; i < 10; ++i) (void)ui.draw(screens.scene(), 540, 960);
            glFinish();
            std::uint64_t allocs = 0;
            for (auto _ : state) {
                const test_support::AllocationCounter counter;
                const cv::render::DrawStats stats = ui.draw(screens.scene(), 540, 960);
                allocs += counter.count();
                benchmark::DoNotOptimize(stats);
                glFinish();  // the driver's work belongs to the frame
            }
            report(state, allocs, *ui.last_draw_list());
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_UiDraw_Gl)->UseRealTime();

void BM_UiAtlasBuild(benchmark::State& state) {
    for (auto _ : state) {
        cv::render::UiAtlas atlas;
        std::string error;
        benchmark::DoNotOptimize(atlas.build(cv::render::UiAtlasOptions{}, &error));
    }
}
BENCHMARK(BM_UiAtlasBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
