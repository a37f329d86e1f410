#pragma once
// ScrollListView: a vertical list of rows that has cells only for the rows in sight, recycling
// them as they scroll out.
//
// Set-up: put the view on an element (its RectTransform is the viewport), give it a data source
// and a cell template, then reload:
//     auto& list = viewport.add_component<cv::ui::ScrollListView>();
//     list.set_source(this);                       // a ScrollListSource
//     list.set_cell_template(cv::Template{"Row", build_row});
//     list.reload_at_top();
// The view adds a RectMask to its object when it wakes (if it has none), so cells are drawn and
// hit only inside the viewport, and makes a "Content" child that holds the cells on the first
// reload. A press on the view (on any raycast target inside it; give the viewport a transparent
// Image so that gaps take it too) followed by a drag scrolls the list; a release lets it glide
// on and slow down. A drag that starts on a button cancels that button's click.
//
// Geometry, in the viewport's units, rows from the top down. Row r's top lies row_top(r) below
// the content's top: the heights of the rows above plus the spacing after each. The scroll
// position is how far the content's top is above the viewport's top: 0 shows the first row at
// the top, max_scroll_position() the last row at the bottom; normalised, 0 is the top and 1 the
// bottom. Each cell copy is laid out at its row: its vertical anchors and pivot are set to the
// content's top and its height to the row's; its horizontal layout stays as the template made it.
//
// Cells: the view keeps as many as the most rows a viewport's height can touch at once (fixed
// 85-unit rows in an 850-unit view: 11); rows in sight are always covered, the extra cell holds
// the next row and is clipped away. Scrolling reuses the cells that left the window for the rows
// that came in (the source fills them again); cells are made only when the view grows or the
// list needs more of them (256 at most), and a list shorter than the view parks its unused cells
// inactive. Once the cells exist, scrolling, dragging and jumping allocate nothing.
//
// Looping: with set_loop(true) the rows repeat endlessly (after the last row comes the first
// again, the spacing between them included); the scroll position wraps into [0, period) and a
// jump may go either way round (JumpDirection).
//
// Time: drags, glides and jumps run on unscaled time, so a slowed game does not slow its menus.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <utility>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/template.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"
#include "platform/ui/pointer_events.h"

namespace cv::ui {

class RectTransform;
class ScrollListView;

// What a list shows. The view asks for the row count and every row's height at each reload, and
// for a cell's contents whenever a cell takes a row. The source must outlive the view or be
// cleared from it (set_source(nullptr)) before it goes.
class ScrollListSource {
public:
    virtual ~ScrollListSource() = default;
    // Negative counts read as 0.
    [[nodiscard]] virtual int row_count(const ScrollListView& view) = 0;
    // Canvas units; a height that is not a positive finite number reads as 1 (with one error line).
    [[nodiscard]] virtual float row_height(const ScrollListView& view, int row) = 0;
    // Fills a cell (a copy of the view's cell template, perhaps used before for another row) with
    // row `row`'s data. Called with rows 0 .. row_count - 1 only.
    virtual void fill_cell(ScrollListView& view, SceneObject& cell, int row) = 0;
};

// A cell in use, as active_cell() reports it.
struct ScrollListCell {
    SceneObject* object = nullptr;
    int row = -1;  // the data row it shows
};

// Which way round a jump goes in a looping list (a list that does not loop has one way only).
enum class JumpDirection : std::uint8_t {
    Shorter,   // the shorter way
    Forward,   // towards later rows: the scroll position grows
    Backward,  // towards earlier rows
};

class ScrollListView : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    // A press that moves this many screen pixels becomes a drag.
    static constexpr float DEFAULT_DRAG_THRESHOLD = 10.0f;
    // The share of a glide's speed left after one second.
    static constexpr float DEFAULT_DECELERATION_RATE = 0.135f;

    // --- Set-up.
    void set_source(ScrollListSource* source) { source_ = source; }
    ScrollListSource* source() const { return source_; }
    void set_cell_template(Template cell_template) { cell_template_ = std::move(cell_template); }
    // Gap between rows, canvas units (not below 0). Takes effect at the next reload.
    float spacing() const { return spacing_; }
    void set_spacing(float spacing);
    // As asked; the list loops from the next reload on.
    bool loop() const { return loop_; }
    void set_loop(bool loop) { loop_ = loop; }
    bool draggable() const { return draggable_; }
    void set_draggable(bool value) { draggable_ = value; }
    bool inertia() const { return inertia_; }
    void set_inertia(bool value) { inertia_ = value; }
    float deceleration_rate() const { return deceleration_rate_; }
    // Clamped to [0, 1): 0 stops at the release.
    void set_deceleration_rate(float rate);
    float drag_threshold() const { return drag_threshold_; }
    void set_drag_threshold(float pixels) { drag_threshold_ = pixels > 0.0f ? pixels : 0.0f; }

    // --- Reloading: reads the row count and heights again and fills every cell anew; a jump or
    // a glide under way ends (a jump without its completion). Asked from inside fill_cell, it
    // runs once the cells being filled are done. This one keeps the normalised scroll position.
    void reload();
    // At a normalised position: 0 top, 1 bottom (clamped; NaN reads as 0).
    void reload_at(float normalised_position);
    void reload_at_top() { reload_at(0.0f); }
    void reload_at_bottom() { reload_at(1.0f); }

    // --- Geometry (viewport units).
    [[nodiscard]] int row_count() const { return rows_; }
    [[nodiscard]] float row_height(int row) const;
    // Row r's top below the content's top; r = row_count() gives the end (the loop period).
    [[nodiscard]] float row_top(int row) const;
    // The row at a distance below the content's top (clamped to the rows; a point in the spacing
    // after a row gives that row); -1 for an empty list. Looping lists wrap the distance.
    [[nodiscard]] int row_at(float content_position) const;
    // The rows' heights with the spacing between them (no spacing after the last).
    [[nodiscard]] float content_height() const;
    [[nodiscard]] float view_height() const;

    [[nodiscard]] float scroll_position() const { return scroll_; }
    // The largest scroll position (0 when everything fits); for a looping list, the period.
    [[nodiscard]] float max_scroll_position() const;
    // Clamped to [0, max_scroll_position()], or wrapped into it for a looping list. Ends a glide
    // and a jump (without its completion).
    void set_scroll_position(float position);
    [[nodiscard]] float normalised_position() const;
    void set_normalised_position(float normalised);

    // --- Jumps.
    // The scroll position that puts `row` (clamped to the rows) at `view_offset` of the viewport:
    // 0 puts the row's top at the viewport's top, 1 its bottom at the viewport's bottom, 0.5 the
    // row in the middle. `cell_offset` then moves the list on by that many of the row's heights
    // (0.5 with view offset 0 puts the row's middle at the top). Clamped to the scroll range, or
    // wrapped into the period for a looping list.
    [[nodiscard]] float jump_position(int row, float view_offset, float cell_offset) const;
    // Scrolls to jump_position() over `duration` seconds with `ease` (the tween runs in the
    // TweenManager; nothing is allocated per frame). A duration of 0 or less jumps at once and
    // calls on_complete before returning. Otherwise on_complete runs once, when the jump ends;
    // a jump replaced by another jump, stopped, or ended by a drag, a reload or
    // set_scroll_position(), never calls it.
    void jump_to(int row, float view_offset, float cell_offset, Ease ease, float duration,
                 std::function<void()> on_complete = {}, JumpDirection direction = JumpDirection::Shorter);
    [[nodiscard]] bool jumping() const;
    void stop_jump();

    // --- Cells.
    // Cells whose rows are at least partly in sight, top to bottom.
    [[nodiscard]] std::size_t active_cell_count() const;
    [[nodiscard]] ScrollListCell active_cell(std::size_t index) const;
    // The cell in sight that shows `row`, or null (the first of them in a looping list).
    [[nodiscard]] SceneObject* cell_for_row(int row) const;
    // Cells made so far: in use, spare and parked.
    [[nodiscard]] std::size_t cell_count() const { return slots_.size() + parked_.size(); }
    [[nodiscard]] SceneObject* content() const { return content_.get(); }

    // --- Pointer.
    void on_pointer_down(const PointerEventData& data) override;
    void on_pointer_up(const PointerEventData& data) override;

protected:
    void awake() override;
    void update() override;
    void on_disable() override;

private:
    struct Slot {
        WeakRef<SceneObject> cell;
        RectTransform* rect = nullptr;
        int virtual_row = 0;  // grows past row_count() - 1 in a looping list
    };

    void read_rows();
    [[nodiscard]] std::size_t window_capacity(float view_height) const;
    [[nodiscard]] float virtual_top(int virtual_row) const;
    [[nodiscard]] int virtual_row_at(float content_position) const;
    [[nodiscard]] int data_row(int virtual_row) const;
    [[nodiscard]] bool in_sight(const Slot& slot) const;
    // Moves to an absolute position: the scroll position plus the periods a looping list has
    // wrapped by, which drags and jumps count in so that a wrap does not move their origin.
    void scroll_to(double absolute);
    void apply_scroll(float position);
    // Wraps or clamps the position and moves the content there; the cells stay as they are.
    void move_content(float position);
    void layout_cells(bool refill);
    void window_pass(bool refill);
    bool fit_slots(std::size_t count);
    void assign(Slot& slot, int virtual_row);
    void place(Slot& slot) const;
    void end_press();
    void finish_jump();
    SceneObject* ensure_content();

    ScrollListSource* source_ = nullptr;
    Template cell_template_;
    WeakRef<SceneObject> content_;
    RectTransform* content_rect_ = nullptr;
    std::vector<float> tops_;  // row_count() + 1 entries: each row's top, then the period
    std::vector<Slot> slots_;  // the window of rows with cells, by row, consecutive
    std::vector<WeakRef<SceneObject>> parked_;
    int rows_ = 0;
    int window_start_ = 0;
    std::size_t capacity_ = 0;
    float spacing_ = 0.0f;
    float scroll_ = 0.0f;
    double wrapped_ = 0.0;  // periods a looping list has wrapped by, in units
    float laid_out_height_ = -1.0f;
    bool loop_ = false;
    bool looping_ = false;  // loop_ as of the last reload
    bool laying_out_ = false;
    bool layout_again_ = false;
    bool reload_pending_ = false;
    float pending_position_ = 0.0f;
    bool reported_bad_height_ = false;
    bool reported_no_template_ = false;

    // Pointer.
    bool draggable_ = true;
    bool inertia_ = true;
    bool pressed_ = false;
    bool dragging_ = false;
    float drag_threshold_ = DEFAULT_DRAG_THRESHOLD;
    float deceleration_rate_ = DEFAULT_DECELERATION_RATE;
    glm::vec2 press_position_{0.0f};
    float drag_origin_y_ = 0.0f;       // screen pixels
    double drag_origin_scroll_ = 0.0;  // absolute
    float pixels_per_unit_ = 1.0f;
    float velocity_ = 0.0f;  // units per second, positive towards later rows

    // Jump.
    Tween jump_;
    double jump_target_ = 0.0;  // absolute
    std::function<void()> jump_done_;
};

}  // namespace cv::ui
