// The leaderboard in the game scene, shown and scrolled over all of its rows: one frame each
// iteration (the list's scroll, its recycled cells filled from the rows, the game's hooks) and the
// UI pass's layout of the screen. Heap allocations of a warm frame are counted (the target is
// none), with the rows filled per frame and the cells the list keeps.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "content/GameContent.h"
#include "content/templates/HudCanvases.h"
#include "game/league/LeaderboardCanvasController.h"
#include "game/league/ScrollerController.h"
#include "platform/core/engine.h"
#include "platform/render/ui_atlas.h"
#include "platform/render/ui_builder.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/scroll_list_view.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/game_scene.h"

namespace {

constexpr double kFrameDt = 1.0 / 60.0;

// Counts the list's fills on top of the leaderboard's own.
class CountingSource : public cv::ui::ScrollListSource {
public:
    explicit CountingSource(ScrollerController& rows) : rows_(&rows) {}
    int row_count(const cv::ui::ScrollListView& view) override { return rows_->row_count(view); }
    float row_height(const cv::ui::ScrollListView& view, int row) override {
        return rows_->row_height(view, row);
    }
    void fill_cell(cv::ui::ScrollListView& view, cv::SceneObject& cell, int row) override {
        ++fills;
        rows_->fill_cell(view, cell, row);
    }
    std::uint64_t fills = 0;

private:
    ScrollerController* rows_;
};

// The game scene of the tests, in a benchmark.
class Game : public test_support::GameScene {
public:
    cv::Result<void> Start() {
        begin_game_test();
        auto loaded = load_game_content();
        if (!loaded) return loaded;
        // No physics: the list does not need it, and its steps would stand in the figure.
        make_game_engine({.pointer = true, .tweens = true, .physics = false, .audio = false});
        spawn_game_scene();
        return {};
    }
    cv::Engine& engine() { return *engine_; }
};

void BM_LeaderboardScrollFrame(benchmark::State& state) {
    Game game;
    if (const auto started = game.Start(); !started) {
        state.SkipWithError(started.error().c_str());
        return;
    }
    cv::render::UiAtlas atlas;
    std::string error;
    if (!atlas.build(cv::render::UiAtlasOptions{}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    cv::Engine& engine = game.engine();
    // Past the leaderboard's start-up (its scroll to the user's row and the cell's placing).
    for (int i = 0; i < 200; ++i) engine.frame(kFrameDt);
    // The player card's colour cycle makes new tweens of its own now and then: it belongs to the
    // idle game frame's figure (bench/game), not to the list's, so the card goes.
    if (cv::SceneObject* card = engine.scene().find_object(templates::kTrainingCanvas))
        engine.scene().destroy(*card);
    ScrollerController& rows = *ScrollerController::Instance();
    cv::ui::ScrollListView& list = *rows.vScroller;
    CountingSource source(rows);
    list.set_source(&source);
    list.reload_at_top();
    LeaderboardCanvasController::Instance()->Show();

    cv::render::UiBuilder builder(atlas);
    cv::render::UiDrawList drawn;
    float step = 37.0f;
    const auto frame = [&] {
        float next = list.scroll_position() + step;
        if (next > list.max_scroll_position() || next < 0.0f) {
            step = -step;
            next = list.scroll_position() + step;
        }
        list.set_scroll_position(next);
        engine.frame(kFrameDt);
        builder.build(engine.scene(), cv::HEADLESS_SCREEN_WIDTH, cv::HEADLESS_SCREEN_HEIGHT, drawn);
    };
    // Warm up: down the whole list and back, so that every buffer has grown to its longest name.
    for (int i = 0; i < 2; ++i) {
        const float direction = step;
        while (step == direction) frame();
    }

    std::uint64_t allocations = 0;
    const std::uint64_t fillsBefore = source.fills;
    for (auto _ : state) {
        const test_support::AllocationCounter counter;
        frame();
        allocations += counter.count();
        benchmark::DoNotOptimize(drawn.vertices.data());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["fills_per_frame"] = benchmark::Counter(static_cast<double>(source.fills - fillsBefore),
                                                           benchmark::Counter::kAvgIterations);
    state.counters["rows"] = static_cast<double>(list.row_count());
    state.counters["cells"] = static_cast<double>(list.cell_count());
    list.set_source(&rows);
}
BENCHMARK(BM_LeaderboardScrollFrame);

}  // namespace
