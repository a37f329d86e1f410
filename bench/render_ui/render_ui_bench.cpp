// The UI pass: laying out the game's screens into the draw list (the CPU half, every frame) and,
// where a display can be made, submitting it with GL. Each benchmark reports heap allocations per
// frame of the measured call only, counted by the shared counting operator new
// (tests/support/alloc_counter.h); a warm frame must allocate nothing, also while a label changes
// its text every frame, and while a masked 1000-row scroll list scrolls over all of its rows.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_list_view.h"
#include "platform/ui/text.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/ui_canvas.h"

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

// A leaderboard-like list: 1000 rows of 85 units in an 850-unit masked viewport, each cell a
// background, a rank and a name.
class RankList : public cv::ui::ScrollListSource {
public:
    RankList() {
        engine_.add_module<cv::TweenManager>();
        cv::SceneObject& canvas = test_support::make_root_canvas(engine_.scene());
        cv::SceneObject& viewport =
            test_support::make_centred_element(canvas, "Viewport", {900.0f, 850.0f}).object();
        list_ = &viewport.add_component<cv::ui::ScrollListView>();
        list_->set_source(this);
        list_->set_cell_template(
            cv::Template{"Rank", [](cv::SceneObject& root) {
                             root.set_layer(cv::kUiLayer);
                             auto& rt = root.add_component<cv::ui::RectTransform>();
                             rt.set_anchors({0.0f, 1.0f}, {1.0f, 1.0f});
                             rt.set_size_delta({-20.0f, 85.0f});
                             root.add_component<cv::ui::Image>().set_color({0.38f, 0.89f, 1.0f, 1.0f});
                             cv::SceneObject& label = root.scene().create_object("Index", &root);
                             label.set_layer(cv::kUiLayer);
                             label.add_component<cv::ui::RectTransform>().set_size_delta({700.0f, 80.0f});
                             label.add_component<cv::ui::Text>().set_font_size(48.0f);
                         }});
        list_->reload_at_top();
        engine_.frame(kFrameDt);
    }
    ~RankList() override { engine_.scene().destroy_all(); }

    int row_count(const cv::ui::ScrollListView& /*view*/) override { return 1000; }
    float row_height(const cv::ui::ScrollListView& /*view*/, int /*row*/) override { return 85.0f; }
    void fill_cell(cv::ui::ScrollListView& /*view*/, cv::SceneObject& cell, int row) override {
        ++fills_;
        char line[32] = "#";
        char* end = std::to_chars(line + 1, line + sizeof line, row + 1).ptr;
        std::memcpy(end, "  Player", 8);
        cell.child(0).get_component<cv::ui::Text>()->set_text(
            std::string_view(line, static_cast<std::size_t>(end + 8 - line)));
    }

    cv::ui::ScrollListView& list() { return *list_; }
    const cv::ui::ScrollListView& list() const { return *list_; }
    std::uint64_t fills() const { return fills_; }
    const cv::render::UiDrawList& drawn() const { return drawn_; }
    // One engine frame, then the UI pass's layout of the screen.
    void frame() {
        engine_.frame(kFrameDt);
        builder_.build(engine_.scene(), 1080, 1920, drawn_);
    }

private:
    cv::Engine engine_;
    cv::PointerInput& input_ = engine_.add_module<cv::PointerInput>(engine_.clock());
    cv::ui::ScrollListView* list_ = nullptr;
    std::uint64_t fills_ = 0;
    cv::render::UiBuilder builder_{shared_atlas()};
    cv::render::UiDrawList drawn_;
};

// Runs one list frame per iteration and reports its allocations, the draw list and the cells.
template <typename Frame>
void measure_list_frames(benchmark::State& state, Frame& frame, const RankList& ranks) {
    std::uint64_t allocs = 0;
    const std::uint64_t fills_before = ranks.fills();
    for (auto _ : state) {
        const test_support::AllocationCounter counter;
        frame();
        allocs += counter.count();
        benchmark::DoNotOptimize(ranks.drawn().vertices.data());
    }
    report(state, allocs, ranks.drawn());
    state.counters["cells"] = static_cast<double>(ranks.list().cell_count());
    state.counters["fills_per_frame"] = benchmark::Counter(static_cast<double>(ranks.fills() - fills_before),
                                                           benchmark::Counter::kAvgIterations);
}

// One frame of the list scrolling by 37 units, down over all rows and back, then laid out by the
// UI pass: the scroll, the recycled cells' fills, the frame's hooks and the draw list.
void BM_ScrollListFrame(benchmark::State& state) {
    RankList ranks;
    cv::ui::ScrollListView& list = ranks.list();
    float step = 37.0f;
    const auto advance = [&] {
        float next = list.scroll_position() + step;
        if (next > list.max_scroll_position() || next < 0.0f) {
            step = -step;
            next = list.scroll_position() + step;
        }
        list.set_scroll_position(next);
        ranks.frame();
    };
    // Warm up: once down the whole list, so that every buffer has grown.
    while (step > 0.0f) advance();
    measure_list_frames(state, advance, ranks);
}
BENCHMARK(BM_ScrollListFrame);

// A tweened jump from one end of the list to the other each second (OutSine), frame by frame.
void BM_ScrollListJumpFrame(benchmark::State& state) {
    RankList ranks;
    cv::ui::ScrollListView& list = ranks.list();
    int target = 999;
    const auto jump_frame = [&] {
        if (!list.jumping()) {
            list.jump_to(target, 1.0f, 0.0f, cv::Ease::OutSine, 1.0f);
            target = 999 - target;
        }
        ranks.frame();
    };
    for (int i = 0; i < 150; ++i) jump_frame();
    measure_list_frames(state, jump_frame, ranks);
}
BENCHMARK(BM_ScrollListJumpFrame);

void BM_UiAtlasBuild(benchmark::State& state) {
    for (auto _ : state) {
        cv::render::UiAtlas atlas;
        std::string error;
        benchmark::DoNotOptimize(atlas.build(cv::render::UiAtlasOptions{}, &error));
    }
}
BENCHMARK(BM_UiAtlasBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
