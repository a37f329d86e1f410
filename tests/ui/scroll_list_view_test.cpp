// The recycling scroll list: cells only for the rows in sight, where each row is, reloads, jumps
// (tweened, either way round a loop), dragging, and scroll frames that allocate nothing.
#include "platform/ui/scroll_list_view.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/raycast.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "tests/support/alloc_counter.h"
#include "tests/ui/ui_fixture.h"

namespace {

using cv::ui::ScrollListView;
using uitest::px;
using uitest::UiTest;

// The viewport, in canvas units (scale 1 on the headless screen): 600 x 850 with its top at 1350.
constexpr float VIEW_LEFT = 100.0f;
constexpr float VIEW_BOTTOM = 500.0f;
constexpr float VIEW_TOP = 1350.0f;
// 1350 - 500 = 850, exactly ten rows of 85. A scroll position that is a multiple of 85 therefore
// shows ten rows, and a position between two multiples shows eleven. Many counts below rest on
// this, so changing the view or ROW_H means working them out again.
constexpr float VIEW_H = VIEW_TOP - VIEW_BOTTOM;
constexpr float ROW_H = 85.0f;

// Rows with a label each; heights per row, 85 unless told otherwise.
class Rows : public cv::ui::ScrollListSource {
public:
    int count = 1000;
    // Left empty, it gives ROW_H for each row. A test that sets it must reload before it relies on
    // the new heights.
    std::function<float(int)> height;
    // Switched off by the allocation test, since growing `filled` would itself allocate. `fills`
    // counts either way.
    bool record = true;
    std::vector<int> filled;  // rows in the order cells were filled with them
    std::size_t fills = 0;

    int row_count(const ScrollListView& /*view*/) override { return count; }
    float row_height(const ScrollListView& /*view*/, int row) override {
        return height ? height(row) : ROW_H;
    }
    // Writes the row index into the cell's label, so row_of can read back from the cell itself
    // which row it was last filled with, independently of what the view reports.
    void fill_cell(ScrollListView& /*view*/, cv::SceneObject& cell, int row) override {
        ++fills;
        if (record) filled.push_back(row);
        // The longest int, -2147483648, takes 11 characters. std::to_chars neither allocates nor
        // writes a terminator, which is why the length is worked out from the returned end
        // pointer.
        char digits[12];
        char* end = std::to_chars(digits, digits + sizeof digits, row).ptr;
        cell.get_component<cv::ui::Text>()->set_text(
            std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
};

// Needs a cell that has been filled: std::stoi throws on a label without a number.
int row_of(const cv::SceneObject& cell) {
    return std::stoi(cell.get_component<cv::ui::Text>()->text());
}

class ScrollList : public UiTest {
protected:
    // Builds the view but does not load it. Each test reloads by itself, so it can first change
    // the row count, heights, spacing or source. The tween module goes in before anything can
    // start a jump.
    void SetUp() override {
        engine_.add_module<cv::TweenManager>();
        make_event_system();
        cv::SceneObject& canvas = make_canvas("Canvas");
        cv::SceneObject& viewport = make_image(canvas, "Viewport", {VIEW_LEFT, VIEW_BOTTOM}, {700, VIEW_TOP});
        viewport.get_component<cv::ui::Image>()->set_alpha(0.0f);
        view_ = &viewport.add_component<ScrollListView>();
        view_->set_source(&rows_);
        // made_ counts the cells ever built from the template, while cell_count() gives those the
        // view holds now. Comparing the two shows whether cells were reused or built anew.
        view_->set_cell_template(cv::Template{"Row", [this](cv::SceneObject& root) {
                                                  ++made_;
                                                  auto& rt = root.add_component<cv::ui::RectTransform>();
                                                  // Anchored to the viewport's top edge and stretched
                                                  // across its width. The size delta of -20 leaves 10
                                                  // units free on either side, which
                                                  // expect_cells_match_scroll checks as VIEW_LEFT +
                                                  // 10. The height of 10 is a placeholder: the checks
                                                  // expect the view to replace it with the row's
                                                  // height.
                                                  rt.set_anchors({0.0f, 1.0f}, {1.0f, 1.0f});
                                                  rt.set_size_delta({-20.0f, 10.0f});
                                                  root.add_component<cv::ui::Image>();
                                                  // The label shares its object with the image and the
                                                  // button. It is kept out of raycasts, and
                                                  // CellsAreHitOnlyInsideTheView expects a cell's row
                                                  // once in its hit list.
                                                  root.add_component<cv::ui::Text>().set_raycast_target(
                                                      false);
                                                  root.add_component<cv::ui::Button>();
                                              }});
    }

    // Every cell in sight shows the row at its place: rows from the one at the viewport's top to
    // the one at its bottom, each at its top and height on the canvas.
    void expect_cells_match_scroll() {
        // Works out the expected window from row_at, row_top and row_height, then compares the
        // cells with it. It relies on VIEW_TOP and VIEW_H, so it does not hold once a test has
        // resized the view, and it needs at least one row.
        const float s = view_->scroll_position();
        int first = view_->row_at(s);
        // row_at counts the spacing after a row as part of that row. With a 50 high row 0 and
        // spacing 5, position 52 gives row 0, whose bottom at 50 is already above the view, so the
        // first row in sight is 1.
        if (row_top_unwrapped(first) + view_->row_height(first) <= s) ++first;  // s in the spacing after it
        std::size_t in_sight = 0;
        // The comparison is strict: a row whose top lies exactly on the view's bottom edge is out
        // of sight. At position 0 row 10 starts at 850, which is not below 850, so the count is
        // ten. A looping list has no last row to stop at.
        while (row_top_unwrapped(first + static_cast<int>(in_sight)) < s + VIEW_H &&
               (view_->loop() || first + static_cast<int>(in_sight) < rows_.count))
            ++in_sight;
        // A failed ASSERT leaves this helper but not the test that called it, so a sweep can
        // report a failure for more than one position.
        ASSERT_EQ(view_->active_cell_count(), in_sight) << "at " << s;
        for (std::size_t i = 0; i < view_->active_cell_count(); ++i) {
            const cv::ui::ScrollListCell c = view_->active_cell(i);
            ASSERT_NE(c.object, nullptr);
            const int row = first + static_cast<int>(i);
            // In a loop `row` runs on past the last row, while the cell reports the real one: with
            // 20 rows, unwrapped row 21 is row 1.
            ASSERT_EQ(c.row, row % rows_.count);
            ASSERT_EQ(row_of(*c.object), c.row);
            const cv::ui::Rect r = c.object->get_component<cv::ui::RectTransform>()->canvas_rect();
            // Canvas y grows upwards and scroll positions grow downwards, hence the opposite
            // signs. At position 37, row 1 has its top at 1350 + 37 - 85 = 1302.
            const float top = VIEW_TOP + s - row_top_unwrapped(row);
            ASSERT_NEAR(r.max.y, top, 0.01f) << "row " << row << " at " << s;
            ASSERT_NEAR(r.height(), view_->row_height(c.row), 0.01f);
            ASSERT_NEAR(r.min.x, VIEW_LEFT + 10.0f, 0.01f) << "the template's horizontal layout stays";
        }
    }
    // Top of a row counted on through repeats of the list. row_top(n) is the length of one round,
    // including the spacing after the last row: with 20 rows of 85, row 21 is at 1 * 1700 + 85 =
    // 1785. Needs a row of 0 or more and a list that is not empty, as it divides by n.
    float row_top_unwrapped(int row) const {
        const int n = view_->row_count();
        return static_cast<float>(row / n) * view_->row_top(n) + view_->row_top(row % n);
    }

    // The cap turns a jump that does not end into a failed expectation instead of a hanging test.
    // At 60 steps a second, 600 frames are ten seconds, far longer than the jumps run through
    // here.
    void run_until_still(int most_frames = 600) {
        for (int i = 0; i < most_frames && (view_->jumping()); ++i) step();
    }

    // The canvas y of a cell's bottom edge.
    float bottom_of_row(int row) const {
        // A row without a cell in sight gives -1, far outside the view's 500 to 1350, so the
        // comparisons made with it fail rather than crash on a null cell.
        cv::SceneObject* cell = view_->cell_for_row(row);
        return cell ? cell->get_component<cv::ui::RectTransform>()->canvas_rect().min.y : -1.0f;
    }
    float top_of_row(int row) const {
        cv::SceneObject* cell = view_->cell_for_row(row);
        return cell ? cell->get_component<cv::ui::RectTransform>()->canvas_rect().max.y : -1.0f;
    }

    Rows rows_;
    ScrollListView* view_ = nullptr;
    int made_ = 0;
};

// The eleventh cell is the spare: it is filled on reload although only ten rows are in sight, so
// eleven is also the most a moving view needs at this row height.
TEST_F(ScrollList, AThousandRowsHaveCellsOnlyForTheRowsInSight) {
    view_->reload_at_top();
    EXPECT_EQ(view_->cell_count(), 11u) << "ten rows fill the view; a scrolled view touches eleven";
    EXPECT_EQ(made_, 11);
    EXPECT_EQ(view_->active_cell_count(), 10u);
    EXPECT_NE(view_->object().get_component<cv::ui::RectMask>(), nullptr) << "the view clips its cells";
    expect_cells_match_scroll();

    // Down the whole list and back: the same eleven cells, each row filled once on the way down.
    rows_.filled.clear();
    // Steps of 37 are shorter than a row, so at most one new row comes in per step. Rows 0 to 10
    // were filled by the reload and cleared from the record, which leaves rows 11 to 999, or 989
    // fills.
    for (float s = 0.0f; s <= view_->max_scroll_position(); s += 37.0f) {
        view_->set_scroll_position(s);
        expect_cells_match_scroll();
    }
    // The sweep stops at 2274 * 37 = 84138, 12 units short of the maximum of 84150, so the very
    // end needs its own call.
    view_->set_scroll_position(view_->max_scroll_position());
    expect_cells_match_scroll();
    EXPECT_EQ(rows_.filled.size(), 989u) << "every row that came into the window, once";
    EXPECT_EQ(std::set<int>(rows_.filled.begin(), rows_.filled.end()).size(), rows_.filled.size());
    for (float s = view_->max_scroll_position(); s >= 0.0f; s -= 53.0f) view_->set_scroll_position(s);
    EXPECT_EQ(view_->cell_count(), 11u);
    EXPECT_EQ(made_, 11);
}

// Follows one cell object through the recycling. The window holds rows 0 to 10, and moving it by
// exactly one row makes it 1 to 11, so one cell changes hands and the other ten keep their
// content.
TEST_F(ScrollList, ACellThatScrollsOutTakesTheRowThatComesIn) {
    view_->reload_at_top();
    cv::SceneObject* first = view_->cell_for_row(0);
    ASSERT_NE(first, nullptr);
    rows_.filled.clear();
    view_->set_scroll_position(ROW_H);
    EXPECT_EQ(rows_.filled, std::vector<int>{11}) << "row 10 was the spare; only row 11 is new";
    EXPECT_EQ(view_->cell_for_row(0), nullptr);
    EXPECT_EQ(view_->active_cell(view_->active_cell_count() - 1).row, 10);
    // The old row 0 cell now waits below the view with row 11, out of sight.
    EXPECT_EQ(row_of(*first), 11);
    // cell_for_row answers for rows in sight, not for rows that merely have a filled cell. Code
    // that wants to update a visible row can therefore get null for the spare.
    EXPECT_EQ(view_->cell_for_row(11), nullptr);
    // Scrolling back brings row 0 into the cell of row 11, which has left.
    rows_.filled.clear();
    view_->set_scroll_position(0.0f);
    EXPECT_EQ(rows_.filled, std::vector<int>{0});
    // Compares object addresses: the cell that went to row 11 is the very one that comes back to
    // row 0.
    EXPECT_EQ(view_->cell_for_row(0), first);
    // A jump further than the window refills every cell.
    rows_.filled.clear();
    view_->set_scroll_position(500.0f * ROW_H);
    EXPECT_EQ(rows_.filled.size(), 11u);
    expect_cells_match_scroll();
}

TEST_F(ScrollList, RowsAndPositionsWithVariedHeightsAndSpacing) {
    rows_.count = 7;
    // The pattern repeats every three rows, so row 6 is 50 high again. With spacing 5 the tops add
    // up as 0, 50 + 5 = 55, 55 + 60 + 5 = 120, 120 + 70 + 5 = 195, and so on.
    rows_.height = [](int r) { return 50.0f + 10.0f * static_cast<float>(r % 3); };  // 50 60 70 50 60 70 50
    view_->set_spacing(5.0f);
    view_->reload_at_top();
    struct Top {
        int row;
        float top;
    };
    // Row 7 is one past the end and still has a top: 390 + 50 + 5 = 445. That includes spacing
    // after the last row, which the content height of 440 leaves out. A loop needs the 445, as it
    // is the distance from one row 0 to the next.
    for (const Top t : {Top{0, 0}, Top{1, 55}, Top{2, 120}, Top{3, 195}, Top{6, 390}, Top{7, 445}}) {
        EXPECT_FLOAT_EQ(view_->row_top(t.row), t.top) << "row " << t.row;
    }
    EXPECT_FLOAT_EQ(view_->content_height(), 440.0f) << "no spacing after the last row";
    EXPECT_FLOAT_EQ(view_->max_scroll_position(), 0.0f) << "it all fits in the view";
    struct At {
        float position;
        int row;
    };
    // Positions before the start and past the end clamp to the first and last row. 52 and 119 lie
    // in the spacing after rows 0 and 1 and count as those rows, and 120 is the first position of
    // row 2.
    for (const At a : {At{-10, 0}, At{0, 0}, At{49.9f, 0}, At{52, 0}, At{55, 1}, At{119, 1}, At{120, 2},
                       At{434, 6}, At{10000, 6}}) {
        EXPECT_EQ(view_->row_at(a.position), a.row) << "at " << a.position;
    }
    EXPECT_EQ(view_->cell_count(), 7u) << "never more cells than rows";
    expect_cells_match_scroll();

    // Rows of 200 in the 850 view: a window can touch six of them.
    rows_.count = 50;
    // Fewer cells are needed now than the first half of the test made, so this also shows that a
    // reload with taller rows keeps the surplus.
    rows_.height = [](int) { return 200.0f; };
    view_->set_spacing(0.0f);
    view_->reload_at_top();
    EXPECT_EQ(view_->cell_count(), 7u) << "the seven made before stay; one is parked";
    EXPECT_EQ(made_, 7);
    // The view covers 130 to 980 and row 5 starts at 1000, so the last row in sight is row 4.
    view_->set_scroll_position(130.0f);
    EXPECT_EQ(view_->active_cell_count(), 5u) << "rows 0 to 4";
    expect_cells_match_scroll();
    // Now it covers 190 to 1040: the last 10 units of row 0 and the first 40 of row 5 are both in
    // sight, the most that rows of 200 allow.
    view_->set_scroll_position(190.0f);
    EXPECT_EQ(view_->active_cell_count(), 6u) << "rows 0 to 5";
    expect_cells_match_scroll();
}

TEST_F(ScrollList, ReloadAtTopBottomOrTheSameNormalisedPosition) {
    view_->reload_at_bottom();
    // 85000 - 850 = 84150, the position at which the last row's bottom meets the view's bottom.
    const float max = 1000.0f * ROW_H - VIEW_H;
    EXPECT_FLOAT_EQ(view_->max_scroll_position(), max);
    EXPECT_FLOAT_EQ(view_->scroll_position(), max);
    EXPECT_FLOAT_EQ(view_->normalised_position(), 1.0f);
    EXPECT_NEAR(bottom_of_row(999), VIEW_BOTTOM, 0.01f) << "the last row sits on the view's bottom";
    expect_cells_match_scroll();

    view_->reload_at(0.25f);
    EXPECT_FLOAT_EQ(view_->scroll_position(), 0.25f * max);
    // Half as many rows, the same normalised place.
    rows_.count = 500;
    // reload() keeps the fraction, not the distance. A quarter of the old range was 21037.5, and a
    // quarter of the new range, 42500 - 850 = 41650, is 10412.5.
    view_->reload();
    EXPECT_FLOAT_EQ(view_->normalised_position(), 0.25f);
    EXPECT_FLOAT_EQ(view_->scroll_position(), 0.25f * (500.0f * ROW_H - VIEW_H));
    expect_cells_match_scroll();

    view_->reload_at_top();
    EXPECT_FLOAT_EQ(view_->scroll_position(), 0.0f);
    EXPECT_NEAR(top_of_row(0), VIEW_TOP, 0.01f);
    // Out of range and NaN positions clamp.
    view_->reload_at(7.0f);
    EXPECT_FLOAT_EQ(view_->normalised_position(), 1.0f);
    // NaN compares false with everything, so an ordinary clamp would let it through. It has to end
    // up at the top instead.
    view_->reload_at(std::nanf(""));
    EXPECT_FLOAT_EQ(view_->scroll_position(), 0.0f);

    // Fewer rows than the view holds: the spare cells are parked, not destroyed, and come back.
    rows_.count = 3;
    // Three rows are 255 high in a view of 850, so there is nothing to scroll and the bottom is
    // the same position as the top. cell_count() includes the eight parked cells.
    view_->reload_at_bottom();
    EXPECT_FLOAT_EQ(view_->scroll_position(), 0.0f);
    EXPECT_EQ(view_->active_cell_count(), 3u);
    EXPECT_EQ(view_->cell_count(), 11u);
    rows_.count = 1000;
    view_->reload();
    EXPECT_EQ(view_->active_cell_count(), 10u);
    EXPECT_EQ(made_, 11);
    // Reloading refills every cell with the source's current data.
    rows_.filled.clear();
    view_->reload();
    // Ten rows in sight and the spare. The refill happens even though the rows and the position
    // are unchanged, which is how changed data reaches the cells.
    EXPECT_EQ(rows_.filled.size(), 11u);
}

// The expected values follow row * 85 - view_offset * (850 - 85) + cell_offset * 85, clamped to
// the range from 0 to MAX. `name` becomes part of the test's name, so it must be unique and made
// of letters and digits.
struct JumpCase {
    const char* name;
    int row;
    // Share of the free height, view less row, left above the row: 0 puts the row at the top of
    // the view, 1 at the bottom, 0.5 in the middle.
    float view_offset;
    // Further shift in row heights: 0.5 scrolls on by half a row, 42.5 units.
    float cell_offset;
    float expected;  // scroll position
};

class ScrollListJumps : public ScrollList, public ::testing::WithParamInterface<JumpCase> {};

// jump_position gives the target without moving, and the jump must then land on the same value. In
// the cases clamped to 0 the list is already at its target, and the completion must still run
// once.
TEST_P(ScrollListJumps, LandsWhereTheOffsetsSay) {
    const JumpCase& c = GetParam();
    view_->reload_at_top();
    EXPECT_FLOAT_EQ(view_->jump_position(c.row, c.view_offset, c.cell_offset), c.expected);
    int done = 0;
    view_->jump_to(c.row, c.view_offset, c.cell_offset, cv::Ease::OutSine, 0.4f, [&] { ++done; });
    run_until_still();
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(view_->scroll_position(), c.expected);
    expect_cells_match_scroll();
}

// The same 84150 that max_scroll_position() reports for the 1000 rows. For row 995 the plain
// position would be 84575, so it is cut back to this.
constexpr float MAX = 1000.0f * ROW_H - VIEW_H;
INSTANTIATE_TEST_SUITE_P(Offsets, ScrollListJumps,
                         ::testing::Values(
                             // The row's bottom on the view's bottom: its top 765 below the view's top.
                             JumpCase{"BottomEdge", 12, 1.0f, 0.0f, 13 * ROW_H - VIEW_H},
                             JumpCase{"TopEdge", 12, 0.0f, 0.0f, 12 * ROW_H},
                             JumpCase{"Middle", 40, 0.5f, 0.0f, 40 * ROW_H - (VIEW_H - ROW_H) / 2},
                             JumpCase{"HalfACellOn", 40, 0.0f, 0.5f, 40.5f * ROW_H},
                             JumpCase{"ClampedAtTheTop", 2, 1.0f, 0.0f, 0.0f},
                             JumpCase{"ClampedAtTheBottom", 995, 0.0f, 0.0f, MAX},
                             JumpCase{"RowBeyondTheEnd", 5000, 1.0f, 0.0f, MAX},
                             JumpCase{"NegativeRow", -3, 0.0f, 0.0f, 0.0f},
                             JumpCase{"NaNOffsetsReadAsZero", 30, std::nanf(""), std::nanf(""), 30 * ROW_H}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ScrollList, AJumpToTheBottomEdgePutsThatRowsBottomOnTheViewsBottom) {
    view_->reload_at_top();
    bool landed = false;
    // The expectation inside the callback requires the cells to be in their final places before
    // the completion runs, not merely the scroll position to be set.
    view_->jump_to(12, 1.0f, 0.0f, cv::Ease::OutSine, 0.4f, [&] {
        // Called once the list is there.
        landed = true;
        EXPECT_NEAR(bottom_of_row(12), VIEW_BOTTOM, 0.01f);
    });
    run_until_still();
    // Without this check a completion that did not run would silently skip the expectation inside
    // it.
    ASSERT_TRUE(landed);
    EXPECT_NEAR(bottom_of_row(12), VIEW_BOTTOM, 0.01f);
    // Row 13 starts exactly on the view's bottom edge and so does not count as in sight.
    EXPECT_EQ(view_->active_cell(view_->active_cell_count() - 1).row, 12) << "the last row in sight";
}

// The target is 500 * 85 = 42500. Half a second at 60 steps a second gives the 30 frames, with one
// frame of leeway for rounding in the summed time.
TEST_F(ScrollList, AJumpEasesOverItsDurationAndCompletesOnce) {
    view_->reload_at_top();
    const float target = view_->jump_position(500, 0.0f, 0.0f);
    int done = 0;
    view_->jump_to(500, 0.0f, 0.0f, cv::Ease::OutSine, 0.5f, [&] { ++done; });
    EXPECT_TRUE(view_->jumping());
    float last = 0.0f;
    int frames = 0;
    while (view_->jumping() && frames < 100) {
        step();
        ++frames;
        EXPECT_GE(view_->scroll_position(), last) << "straight towards the row";
        last = view_->scroll_position();
        // Frame 15 is half the duration, where OutSine stands at sin(pi / 4) = 0.707. Linear
        // easing would be at 0.5, so the bound of 0.6 tells the two apart.
        if (frames == 15) {
            EXPECT_GT(last, 0.6f * target) << "OutSine is past half way at half time";
        }
    }
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(done, 1);
    // Further frames after the end, to catch a completion that runs again.
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(view_->scroll_position(), target);
}

TEST_F(ScrollList, JumpsRunOnUnscaledTime) {
    view_->reload_at_top();
    // The time scale is global. It is set back before the expectation below, so that later tests
    // run at normal speed whatever the outcome here.
    cv::Time::set_time_scale(0.0f);
    int done = 0;
    view_->jump_to(100, 0.0f, 0.0f, cv::Ease::Linear, 0.2f, [&] { ++done; });
    // 0.2 s takes 12 frames. A jump on scaled time would stand still for all 20.
    for (int i = 0; i < 20; ++i) step();
    cv::Time::set_time_scale(1.0f);
    EXPECT_EQ(done, 1);
}

// Covers the ways a jump can be cut short: a newer jump, stop_jump, a reload and a position set
// from outside. In each case its callback must be dropped, so callers cannot count on a completion
// for every jump they start.
TEST_F(ScrollList, AReplacedOrStoppedJumpNeverCompletes) {
    view_->reload_at_top();
    int first = 0;
    int second = 0;
    view_->jump_to(300, 0.0f, 0.0f, cv::Ease::Linear, 0.5f, [&] { ++first; });
    for (int i = 0; i < 10; ++i) step();
    view_->jump_to(20, 0.0f, 0.0f, cv::Ease::Linear, 0.5f, [&] { ++second; });
    run_until_still();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(view_->scroll_position(), 20 * ROW_H);

    int third = 0;
    view_->jump_to(600, 0.0f, 0.0f, cv::Ease::Linear, 0.5f, [&] { ++third; });
    step();
    view_->stop_jump();
    // 60 frames are twice the jump's length, so a jump that had survived would have finished and
    // counted by now.
    for (int i = 0; i < 60; ++i) step();
    EXPECT_EQ(third, 0);
    EXPECT_FALSE(view_->jumping());

    // A reload or a position set from outside also ends a jump, which then stays where it was put.
    view_->jump_to(600, 0.0f, 0.0f, cv::Ease::Linear, 0.5f, [&] { ++third; });
    step();
    view_->reload();
    for (int i = 0; i < 60; ++i) step();
    view_->jump_to(600, 0.0f, 0.0f, cv::Ease::Linear, 0.5f, [&] { ++third; });
    step();
    view_->set_scroll_position(123.0f);
    for (int i = 0; i < 60; ++i) step();
    // One counter serves the three cancelled jumps, as none of them may raise it.
    EXPECT_EQ(third, 0);
    EXPECT_FLOAT_EQ(view_->scroll_position(), 123.0f);
}

TEST_F(ScrollList, AJumpWithoutDurationLandsAtOnceAndCompletesBeforeReturning) {
    view_->reload_at_top();
    int done = 0;
    // With a duration of 0 the callback runs inside jump_to, before any frame is stepped. Whatever
    // it captures must be ready before the call.
    view_->jump_to(50, 1.0f, 0.0f, cv::Ease::OutSine, 0.0f, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(view_->jumping());
    EXPECT_FLOAT_EQ(view_->scroll_position(), 51 * ROW_H - VIEW_H);
    expect_cells_match_scroll();
    // A completion may start the next jump.
    view_->jump_to(10, 0.0f, 0.0f, cv::Ease::OutSine, 0.0f,
                   [&] { view_->jump_to(20, 0.0f, 0.0f, cv::Ease::Linear, 0.2f, [&] { ++done; }); });
    // The inner jump was started from within the outer one's completion. If the view cleared its
    // jump state after the callback instead of before it, jumping() would be false here, the loop
    // would end at once and `done` would stay at 1.
    run_until_still();
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(view_->scroll_position(), 20 * ROW_H);
}

// A looping list of 20 rows: 1700 units round, the view showing ten rows at a time.
class LoopingList : public ScrollList {
protected:
    // The base SetUp comes first because it creates view_. The reload then loads the 20 rows as a
    // loop.
    void SetUp() override {
        ScrollList::SetUp();
        rows_.count = 20;
        view_->set_loop(true);
        view_->reload_at_top();
    }

    // Scroll positions seen on each frame of a jump.
    std::vector<float> jump(int row, cv::ui::JumpDirection direction) {
        std::vector<float> seen;
        int done = 0;
        view_->jump_to(
            row, 0.0f, 0.0f, cv::Ease::Linear, 0.5f, [&] { ++done; }, direction);
        for (int i = 0; i < 100 && view_->jumping(); ++i) {
            step();
            seen.push_back(view_->scroll_position());
            expect_cells_match_scroll();
        }
        // An EXPECT rather than an ASSERT, since GoogleTest's fatal assertions need a function
        // that returns void.
        EXPECT_EQ(done, 1);
        return seen;
    }
};

TEST_F(LoopingList, RowsRepeatAcrossTheSeam) {
    // A loop scrolls a full round of 1700, not 1700 - 850, since the last row can also stand at
    // the top with row 0 below it.
    EXPECT_FLOAT_EQ(view_->max_scroll_position(), 20 * ROW_H);
    EXPECT_EQ(view_->cell_count(), 11u);
    rows_.filled.clear();
    // Back over the seam in small steps: row 19 comes in above row 0, one fill at a time.
    for (int i = 1; i <= 30; ++i) {
        // The position is given unwrapped: -10 is stored as 1690 and -300 as 1400. The view must
        // still see a small move there, or the whole window would be refilled at the seam. 300 /
        // 85 is about 3.5, so four rows come in.
        view_->set_scroll_position(-10.0f * static_cast<float>(i));
        expect_cells_match_scroll();
    }
    EXPECT_FLOAT_EQ(view_->scroll_position(), 20 * ROW_H - 300.0f) << "wrapped into the period";
    EXPECT_EQ(rows_.filled.size(), 4u) << "rows 19, 18, 17 and 16 came in; nothing else refilled";
    // Unlike in a plain list, where -10 clamps to row 0, positions outside the round wrap: -1 is
    // 1699, in row 19, and 1701 is 1, in row 0.
    EXPECT_EQ(view_->row_at(-1.0f), 19);
    EXPECT_EQ(view_->row_at(20 * ROW_H + 1.0f), 0);
}

// From 85 to row 18 at 1530 it is 255 units back over the seam and 1445 forward. From 1530 to row
// 2 at 170 it is 340 forward and 1360 back. So the two jumps cross the seam in opposite
// directions.
TEST_F(LoopingList, AJumpTakesTheShorterWayRound) {
    view_->set_scroll_position(ROW_H);  // row 1 at the top
    // Row 18 is 3 rows back over the seam, 17 rows on: back it goes, through the top of the list.
    const std::vector<float> seen = jump(18, cv::ui::JumpDirection::Shorter);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(seen.empty());
    for (const float s : seen) EXPECT_TRUE(s <= ROW_H || s >= 18 * ROW_H) << s;
    EXPECT_FLOAT_EQ(view_->scroll_position(), 18 * ROW_H);
    // And from there, row 2 is the shorter way forward over the seam.
    for (const float s : jump(2, cv::ui::JumpDirection::Shorter))
        EXPECT_TRUE(s <= 2 * ROW_H || s >= 18 * ROW_H) << s;
    EXPECT_FLOAT_EQ(view_->scroll_position(), 2 * ROW_H);
}

TEST_F(LoopingList, AJumpGoesTheWayItIsTold) {
    view_->set_scroll_position(ROW_H);
    const std::vector<float> forward = jump(18, cv::ui::JumpDirection::Forward);
    ASSERT_FALSE(forward.empty());
    // The way from 85 to 1530 does not touch the seam, so the wrapped positions may not drop even
    // once.
    for (std::size_t i = 1; i < forward.size(); ++i) EXPECT_GE(forward[i], forward[i - 1]);
    EXPECT_FLOAT_EQ(view_->scroll_position(), 18 * ROW_H);
    // Row 19 is one row on; backward means the long way, through row 10.
    const std::vector<float> backward = jump(19, cv::ui::JumpDirection::Backward);
    bool passed_the_middle = false;
    // The long way is 1615 units in 30 frames, about 54 a frame. A band of 100 either side of 850
    // is wide enough that some frame must fall within it.
    for (const float s : backward) passed_the_middle = passed_the_middle || std::abs(s - 10 * ROW_H) < 100.0f;
    EXPECT_TRUE(passed_the_middle);
    EXPECT_FLOAT_EQ(view_->scroll_position(), 19 * ROW_H);
}

class Dragging : public ScrollList {
protected:
    // Presses at a canvas point and moves the finger by `dy` canvas units (up the screen for a
    // positive dy) in even steps, one frame each.
    void drag(glm::vec2 at, float dy, int steps) {
        finger_.press(px(at.x, at.y));
        step();
        for (int i = 1; i <= steps; ++i) {
            finger_.move(px(at.x, at.y + dy * static_cast<float>(i) / static_cast<float>(steps)));
            step();
        }
    }
    void release() {
        // The release takes effect in the step that follows, when the event system handles it.
        finger_.release();
        step();
    }
};

TEST_F(Dragging, AFingerMovingUpScrollsTheListByTheDistanceBeyondTheThreshold) {
    // Without inertia the release adds no movement, so the position depends on the finger's path
    // alone.
    view_->set_inertia(false);
    view_->reload_at_top();
    drag({400, 900}, 300.0f, 10);
    EXPECT_NEAR(view_->scroll_position(), 300.0f - ScrollListView::DEFAULT_DRAG_THRESHOLD, 0.01f);
    expect_cells_match_scroll();
    // And back down past the top: clamped there.
    for (int i = 1; i <= 10; ++i) {
        // From 1200 down to 400 is 800 units, far more than the list has scrolled, so the position
        // must stop at 0 on the way.
        finger_.move(px(400, 1200.0f - 80.0f * static_cast<float>(i)));
        step();
    }
    EXPECT_FLOAT_EQ(view_->scroll_position(), 0.0f);
    release();
    for (int i = 0; i < 30; ++i) step();
    EXPECT_FLOAT_EQ(view_->scroll_position(), 0.0f) << "no glide without inertia";
}

TEST_F(Dragging, ASmallMoveIsNoDragAndATapClicksTheCell) {
    view_->reload_at_top();
    int clicked_row = -1;
    cv::SceneObject* cell = view_->cell_for_row(3);
    ASSERT_NE(cell, nullptr);
    // The callback reads the label at the time of the click, so it reports the row the cell shows
    // then, not the one it showed when the test subscribed.
    [[maybe_unused]] const auto subscription =
        cell->get_component<cv::ui::Button>()->on_click().subscribe([&] { clicked_row = row_of(*cell); });
    const glm::vec2 centre = cell->get_component<cv::ui::RectTransform>()->canvas_rect().center();
    // Six units in three frames stay under the drag threshold, so the press remains a click.
    drag(centre, 6.0f, 3);
    release();
    EXPECT_FLOAT_EQ(view_->scroll_position(), 0.0f);
    EXPECT_EQ(clicked_row, 3);

    // A drag that starts on the same cell scrolls and does not click it, even released over it.
    clicked_row = -1;
    // The cell travels with the finger, so the release does land on the cell that was pressed. It
    // is the drag that has to cancel the click. The bound of 40 below leaves up to 20 of the 60
    // units for the threshold.
    drag(centre, 60.0f, 4);
    EXPECT_GT(view_->scroll_position(), 40.0f);
    release();
    EXPECT_EQ(clicked_row, -1);
}

TEST_F(Dragging, AFlingGlidesOnAndSlowsToAStop) {
    view_->reload_at_top();
    // 100 units a frame, or 6000 a second, so the list is moving fast when the finger lifts.
    drag({400, 700}, 400.0f, 4);
    const float at_release = view_->scroll_position();
    release();
    float last = at_release;
    int moving_frames = 0;
    // Ten seconds of frames. The glide may not turn back in any of them, and fewer than 600 moving
    // frames means that it came to rest within that time.
    for (int i = 0; i < 600; ++i) {
        step();
        EXPECT_GE(view_->scroll_position(), last);
        moving_frames += view_->scroll_position() > last ? 1 : 0;
        last = view_->scroll_position();
    }
    EXPECT_GT(last, at_release + 200.0f) << "a quick flick carries the list on";
    EXPECT_GT(moving_frames, 30);
    EXPECT_LT(moving_frames, 600) << "and it stops";
    expect_cells_match_scroll();
    // A touch stops a glide at once.
    drag({400, 700}, 400.0f, 4);
    release();
    step();
    finger_.press(px(400, 700));
    // The press is handled in this step, so the position is read after it. From then on a resting
    // finger must hold the list still.
    step();
    const float held = view_->scroll_position();
    for (int i = 0; i < 10; ++i) step();
    EXPECT_FLOAT_EQ(view_->scroll_position(), held);
    release();
}

TEST_F(Dragging, ADragEndsAJumpWithoutItsCompletion) {
    view_->reload_at_top();
    int done = 0;
    view_->jump_to(900, 0.0f, 0.0f, cv::Ease::Linear, 2.0f, [&] { ++done; });
    step();
    // Drags against the direction of the jump. The 200 frames stepped afterwards would be more
    // than enough for the 120 of the jump, so a completion still pending would show.
    drag({400, 900}, -200.0f, 5);
    release();
    for (int i = 0; i < 200; ++i) step();
    EXPECT_EQ(done, 0);
    EXPECT_LT(view_->scroll_position(), 900 * ROW_H);
}

TEST_F(Dragging, CellsAreHitOnlyInsideTheView) {
    view_->reload_at_top();
    view_->set_scroll_position(40.0f);
    // Row 10 spans canvas y 455 to 540: the view's bottom (500) cuts it.
    std::vector<cv::ui::RaycastResult> hits;
    // Returns the rows hit at a height on the canvas. Objects without a label, such as the
    // viewport behind the cells, are left out.
    const auto hit_rows = [&](float y) {
        cv::ui::raycast(scene_, px(400, y), hits);
        std::vector<int> found;
        for (const auto& h : hits) {
            if (h.object->get_component<cv::ui::Text>()) found.push_back(row_of(*h.object));
        }
        return found;
    };
    EXPECT_EQ(hit_rows(520.0f), std::vector<int>{10});
    // 470 lies inside row 10's own rectangle, so the view's clipping must reject it, not the
    // cell's bounds. The same goes for 1380 and row 0, which reaches up to 1390.
    EXPECT_EQ(hit_rows(470.0f), std::vector<int>{}) << "below the view";
    EXPECT_EQ(hit_rows(1330.0f), std::vector<int>{0});
    EXPECT_EQ(hit_rows(1380.0f), std::vector<int>{}) << "row 0's top 40 units above the view";
}

// Each kind of movement is done once before the counting starts, so that buffers which grow on
// first use have reached their size. After that, sweeping, jumping, dragging and gliding must
// manage with what is there.
TEST_F(ScrollList, ScrollFramesAllocateNothing) {
    view_->reload_at_top();
    rows_.record = false;
    // Warm up: one sweep, and one jump and one drag to their ends.
    for (float s = 0.0f; s <= view_->max_scroll_position(); s += 97.0f) {
        view_->set_scroll_position(s);
        step();
    }
    view_->jump_to(0, 0.0f, 0.0f, cv::Ease::OutSine, 0.3f);
    run_until_still();
    finger_.press(px(400, 700));
    step();
    finger_.move(px(400, 900));
    step();
    finger_.release();
    for (int i = 0; i < 300; ++i) step();

    // Counts from where it is created, so each phase below gets a counter of its own, made once
    // its untimed preparation is done.
    const test_support::AllocationCounter counter;
    const std::size_t fills_before = rows_.fills;
    int frames = 0;
    // 41 units a step is less than a row, so rows come in singly. Rows 11 to 999 alone make 989
    // fills, and the lower bound further down leaves a little slack.
    for (float s = 0.0f; s <= view_->max_scroll_position(); s += 41.0f, ++frames) {
        view_->set_scroll_position(s);
        step();
    }
    EXPECT_EQ(counter.count(), 0u) << "a sweep over all 1000 rows, " << frames << " frames";
    EXPECT_GE(rows_.fills - fills_before, 985u) << "the cells were refilled on the way";

    view_->jump_to(0, 0.0f, 0.0f, cv::Ease::OutSine, 1.0f);  // its set-up may allocate
    const test_support::AllocationCounter jump_frames;
    // 60 frames for about 84000 units is some 1400 a frame, more than the eleven rows of the
    // window. Much of this jump therefore refills all the cells in a single frame.
    run_until_still();
    EXPECT_EQ(jump_frames.count(), 0u) << "a tweened jump across the whole list";

    const test_support::AllocationCounter drag_frames;
    finger_.press(px(400, 600));
    step();
    // 60 moves of 12 take the finger from 600 to 1320, still inside the view. That is 720 units
    // less the drag threshold, hence the bound of 600.
    for (int i = 1; i <= 60; ++i) {
        finger_.move(px(400, 600.0f + 12.0f * static_cast<float>(i)));
        step();
    }
    const float dragged = view_->scroll_position();
    finger_.release();
    for (int i = 0; i < 300; ++i) step();
    EXPECT_EQ(drag_frames.count(), 0u) << "a drag and its glide";
    EXPECT_GT(dragged, 600.0f);
    EXPECT_GT(view_->scroll_position(), dragged);
    EXPECT_EQ(view_->cell_count(), 11u);
}

TEST_F(ScrollList, BadRowsAreReportedOnceAndShowNothingBroken) {
    cv::log::Capture log;
    rows_.count = 30;
    // Odd rows give NaN and even rows a negative height. Both are replaced by a height of 1, so 30
    // rows come to 30 units, and the 30 bad answers make one error line between them.
    rows_.height = [](int r) { return r % 2 ? std::nanf("") : -5.0f; };
    view_->reload_at_top();
    EXPECT_EQ(log.count(cv::log::Level::Error), 1u);
    EXPECT_FLOAT_EQ(view_->row_height(4), 1.0f);
    EXPECT_FLOAT_EQ(view_->content_height(), 30.0f);
    view_->reload();
    EXPECT_EQ(log.count(cv::log::Level::Error), 1u) << "once per view";

    // A negative count is read as an empty list, in which row_at has no row to name and gives -1.
    rows_.count = -4;
    rows_.height = nullptr;
    view_->reload_at_bottom();
    EXPECT_EQ(view_->row_count(), 0);
    EXPECT_EQ(view_->active_cell_count(), 0u);
    EXPECT_EQ(view_->row_at(10.0f), -1);
    int done = 0;
    // With no rows there is nothing to jump to, yet the completion still runs, so a caller waiting
    // for it is not left hanging.
    view_->jump_to(3, 1.0f, 0.0f, cv::Ease::OutSine, 0.0f, [&] { ++done; });
    EXPECT_EQ(done, 1);
    for (int i = 0; i < 5; ++i) step();

    view_->set_source(nullptr);
    view_->reload();
    EXPECT_EQ(view_->row_count(), 0);
}

TEST_F(ScrollList, NoTemplateMeansNoCellsAndOneErrorLine) {
    cv::log::Capture log;
    // Replaces the template from SetUp with an empty one. The reload, the scroll and the second
    // reload each find no template, but the error is logged once.
    view_->set_cell_template(cv::Template{});
    view_->reload_at_top();
    view_->set_scroll_position(500.0f);
    view_->reload();
    EXPECT_EQ(view_->cell_count(), 0u);
    EXPECT_EQ(view_->active_cell_count(), 0u);
    EXPECT_EQ(log.count(cv::log::Level::Error), 1u);
    EXPECT_FLOAT_EQ(view_->scroll_position(), 500.0f) << "the list still scrolls";
}

TEST_F(ScrollList, ATallerViewGetsMoreCellsAndLostCellsAreMadeAgain) {
    view_->reload_at_top();
    auto& rt = *view_->object().get_component<cv::ui::RectTransform>();
    // 1020 is twelve rows, and one spare makes thirteen. There is no reload: the next step has to
    // notice the new size. The view's top and bottom have moved, so expect_cells_match_scroll no
    // longer applies and the rows are compared directly.
    rt.set_size_delta(rt.size_delta() + glm::vec2(0.0f, 170.0f));  // 1020 high, about its centre
    step();
    EXPECT_EQ(view_->cell_count(), 13u);
    EXPECT_EQ(view_->active_cell_count(), 12u);

    // Destroys a cell behind the view's back. The next scroll must drop the dead object and build
    // one replacement, so made_ goes from 13 to 14 while the view still holds 13.
    scene_.destroy(*view_->active_cell(2).object);
    view_->set_scroll_position(400.0f);
    EXPECT_EQ(view_->cell_count(), 13u);
    EXPECT_EQ(made_, 14);
    for (std::size_t i = 0; i < view_->active_cell_count(); ++i) {
        EXPECT_EQ(row_of(*view_->active_cell(i).object), view_->active_cell(i).row);
    }
}

// The source changes its row count and asks for a reload while the view is still in the middle of
// filling cells for the old count. The request must wait for that pass to end and then win over
// the reload it interrupted, so the list ends at the bottom, not the top.
TEST_F(ScrollList, ASourceThatReloadsWhileFillingIsServedAfterThePass) {
    struct Reloader : Rows {
        bool reloaded = false;
        void fill_cell(ScrollListView& view, cv::SceneObject& cell, int row) override {
            Rows::fill_cell(view, cell, row);
            if (!reloaded && row == 5) {
                // Set before the reload, so that a nested pass over row 5 could not start yet
                // another one.
                reloaded = true;
                count = 40;
                view.reload_at_bottom();
            }
        }
    } source;
    view_->set_source(&source);
    view_->reload_at_top();
    EXPECT_TRUE(source.reloaded);
    EXPECT_EQ(view_->row_count(), 40);
    EXPECT_FLOAT_EQ(view_->normalised_position(), 1.0f);
    // `source` is local to this test, so the view is pointed back at the fixture's rows before it
    // goes out of scope.
    view_->set_source(&rows_);
}

}  // namespace
