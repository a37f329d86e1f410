/*
 * Drives a scrolling list from a table of row tops, with a small window of recycled cells over it.
 * A reload reads the rows into that table, sizes the window and fills the cells; the queries,
 * jumps and drags work from the table until the next reload. Scrolling moves the content element
 * first and then shifts the window, so that only cells taking new rows are filled. Drags, glides
 * and jumps share one absolute position, scroll_ plus wrapped_, which stays continuous when a
 * looping list wraps. Calls made from inside a cell's fill are held back and run once the layout
 * pass has ended.
 */
#include "platform/ui/scroll_list_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/pointer_input.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace cv::ui {
namespace {

// A looping list of tiny rows in a huge view would want endless cells.
constexpr std::size_t MAX_CELLS = 256;
// Glides slower than this (units per second) stop.
constexpr float MIN_GLIDE_SPEED = 1.0f;

// Rounds down where C++ division rounds towards zero, so rows above row 0 fall in the period
// before it: floor_div(-1, 5) has q = 0 and remainder -1, and gives -1. b must not be 0.
int floor_div(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// For a positive b the result lies in 0 .. b - 1, for a negative a as well: floor_mod(-1, 5) is -1
// + 5 = 4.
int floor_mod(int a, int b) {
    return a - floor_div(a, b) * b;
}

bool usable(float v) {
    return std::isfinite(v);
}

}  // namespace

// --- Set-up ---------------------------------------------------------------------------------

void ScrollListView::set_spacing(float spacing) {
    spacing_ = usable(spacing) && spacing > 0.0f ? spacing : 0.0f;
}

void ScrollListView::set_deceleration_rate(float rate) {
    // The upper limit stays below 1 so that a glide loses speed at each step; a rate that is not
    // finite reads as 0, which ends a glide with its first step.
    deceleration_rate_ = usable(rate) ? std::clamp(rate, 0.0f, 0.999f) : 0.0f;
}

void ScrollListView::awake() {
    if (!object().get_component<RectMask>()) object().add_component<RectMask>();
}

void ScrollListView::on_disable() {
    end_press();
    // end_press() keeps the speed of a drag when inertia is on, so it has to be cleared here
    // afterwards, or the list would glide on when enabled again.
    velocity_ = 0.0f;
}

SceneObject* ScrollListView::ensure_content() {
    // A live content element is reused. If it has been destroyed, the slots and parked cells that
    // belonged to it are dropped before a new one is made.
    if (SceneObject* c = content_.get()) return c;
    slots_.clear();
    parked_.clear();
    SceneObject& c = scene().create_object("Content", &object());
    c.set_layer(object().layer());
    auto& rt = c.add_component<RectTransform>();
    // Stretched across the viewport's width and hung from its top edge: with the pivot at the top
    // and y up, an anchored y equal to the scroll position lifts the content by that much.
    rt.set_anchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt.set_pivot({0.5f, 1.0f});
    rt.set_size_delta({0.0f, 0.0f});
    content_ = c.weak_ref();
    content_rect_ = &rt;
    return &c;
}

// --- Rows -----------------------------------------------------------------------------------

void ScrollListView::read_rows() {
    rows_ = source_ ? std::max(0, source_->row_count(*this)) : 0;
    // One entry more than there are rows. Heights 50 and 30 with spacing 10 give tops 0, 60 and
    // 100; the last is the loop period and includes the spacing after the last row.
    tops_.resize(static_cast<std::size_t>(rows_) + 1);
    float at = 0.0f;
    for (int r = 0; r < rows_; ++r) {
        tops_[static_cast<std::size_t>(r)] = at;
        float h = source_->row_height(*this, r);
        // The negated comparison keeps zero and negative heights out, so the tops strictly rise in
        // ordinary ranges, which the binary search in virtual_row_at() relies on.
        if (!usable(h) || !(h > 0.0f)) {
            if (!reported_bad_height_) {
                log::error("scroll list '{}': row {} has height {}; every such row is 1 unit high",
                           object().name(), r, h);
                // Nothing clears this flag, so a view logs the error once in its life, not once
                // per reload.
                reported_bad_height_ = true;
            }
            h = 1.0f;
        }
        at += h + spacing_;
    }
    tops_[static_cast<std::size_t>(rows_)] = at;
}

float ScrollListView::row_height(int row) const {
    if (row < 0 || row >= rows_) return 0.0f;
    const auto r = static_cast<std::size_t>(row);
    // Heights are not stored but recovered from neighbouring tops: with tops 0, 60, 100 and
    // spacing 10, row 0 is 60 - 0 - 10 = 50 high.
    return tops_[r + 1] - tops_[r] - spacing_;
}

float ScrollListView::row_top(int row) const {
    if (rows_ == 0) return 0.0f;
    return tops_[static_cast<std::size_t>(std::clamp(row, 0, rows_))];
}

float ScrollListView::content_height() const {
    return rows_ == 0 ? 0.0f : tops_.back() - spacing_;
}

float ScrollListView::view_height() const {
    // Measured from the layout at each call, which walks up the parents; laid_out_height_ holds
    // the value the current window was sized for.
    const RectTransform* rt = object().get_component<RectTransform>();
    const float h = rt ? rt->rect().height() : 0.0f;
    return usable(h) && h > 0.0f ? h : 0.0f;
}

float ScrollListView::virtual_top(int virtual_row) const {
    // Needs at least one row. With two rows and tops 0, 60, 100, virtual row -1 is in period -1
    // and is data row 1, so its top is -100 + 60 = -40; virtual row 3 has its top at 160.
    const int k = floor_div(virtual_row, rows_);
    return static_cast<float>(k) * tops_.back() + tops_[static_cast<std::size_t>(virtual_row - k * rows_)];
}

int ScrollListView::data_row(int virtual_row) const {
    return rows_ == 0 ? -1 : floor_mod(virtual_row, rows_);
}

int ScrollListView::virtual_row_at(float content_position) const {
    int periods = 0;
    float p = content_position;
    if (looping_) {
        // Brings the position into the first period and remembers how many periods were taken off.
        // With period 100, position -40 gives -1 period and p = 60.
        const float period = tops_.back();
        periods = static_cast<int>(std::floor(p / period));
        p -= static_cast<float>(periods) * period;
    }
    const auto end = tops_.begin() + rows_;
    // Finds the first top beyond p and steps back one, so a position exactly on a top belongs to
    // that row, and one in a gap to the row above it. The search leaves out the closing period
    // entry; the clamp covers positions before the first row. The list must not be empty.
    const auto it = std::upper_bound(tops_.begin(), end, p);
    const int r = std::clamp(static_cast<int>(it - tops_.begin()) - 1, 0, rows_ - 1);
    return periods * rows_ + r;
}

int ScrollListView::row_at(float content_position) const {
    // A position that is not finite has to be caught here, since it could not be converted to a
    // row number below.
    if (rows_ == 0 || !usable(content_position)) return rows_ == 0 ? -1 : 0;
    return data_row(virtual_row_at(content_position));
}

// The most rows a window of the view's height can touch at once: a window that starts just
// above the end of row i reaches every row that begins less than a view height below that end.
std::size_t ScrollListView::window_capacity(float view_h) const {
    if (rows_ == 0 || !(view_h > 0.0f)) return 0;
    std::size_t most = 0;
    // j is one past the last row reached and never moves back, because reach grows with i; the
    // rows are therefore walked about once in total, not once per starting row.
    int j = 0;
    for (int i = 0; i < rows_; ++i) {
        // With 85-unit rows, no spacing and an 850-unit view, reach for row 0 is 935. Rows 0 to 10
        // begin below that (row 10 at 850) and row 11 begins exactly on it, so 11 cells are
        // needed.
        const float reach = virtual_top(i) + row_height(i) + view_h;
        j = std::max(j, i + 1);
        while ((looping_ || j < rows_) && virtual_top(j) < reach && j - i < static_cast<int>(MAX_CELLS)) ++j;
        most = std::max(most, static_cast<std::size_t>(j - i));
    }
    // A looping list may need more cells than it has rows, because the same row can be in sight
    // twice; otherwise the row count is the limit, which window_pass() needs for its clamp.
    return looping_ ? most : std::min(most, static_cast<std::size_t>(rows_));
}

// --- Scrolling ------------------------------------------------------------------------------

float ScrollListView::max_scroll_position() const {
    // For a loop this is the end of the range and not a position it rests at: move_content() turns
    // it into 0.
    if (looping_) return rows_ == 0 ? 0.0f : tops_.back();
    return std::max(0.0f, content_height() - view_height());
}

void ScrollListView::set_scroll_position(float position) {
    stop_jump();
    velocity_ = 0.0f;
    apply_scroll(usable(position) ? position : 0.0f);
}

float ScrollListView::normalised_position() const {
    const float range = max_scroll_position();
    return range > 0.0f ? scroll_ / range : 0.0f;
}

void ScrollListView::set_normalised_position(float normalised) {
    set_scroll_position((usable(normalised) ? normalised : 0.0f) * max_scroll_position());
}

void ScrollListView::scroll_to(double absolute) {
    // Taking off wrapped_ gives a position relative to the present period. It may lie outside the
    // range; move_content() then wraps or clamps it.
    apply_scroll(static_cast<float>(absolute - wrapped_));
}

void ScrollListView::apply_scroll(float position) {
    // The content moves first because the window is chosen from the new scroll_.
    move_content(position);
    layout_cells(false);
}

void ScrollListView::move_content(float position) {
    if (looping_ && rows_ > 0) {
        // Wrap into [0, period). The cells keep their rows; the next window pass moves them on by
        // the whole periods, so none is filled again.
        const double period = tops_.back();
        const double turns = std::floor(static_cast<double>(position) / period);
        if (turns != 0.0) {
            position = static_cast<float>(static_cast<double>(position) - turns * period);
            // What is taken from the position is added here, so their sum does not change: with
            // period 100, position 130 becomes 30 with 100 added, and -20 becomes 80 with 100
            // taken off.
            wrapped_ += turns * period;
        }
        // Rounding to float can turn a remainder just under the period into the period itself; the
        // limit keeps scroll_ strictly below it.
        scroll_ = std::clamp(position, 0.0f, std::nextafter(static_cast<float>(period), 0.0f));
    } else {
        scroll_ = std::clamp(position, 0.0f, max_scroll_position());
    }
    // content_rect_ is a plain pointer into the content object, so it may be used only while the
    // weak reference still finds that object.
    if (content_rect_ && content_.get()) content_rect_->set_anchored_position({0.0f, scroll_});
}

// --- Reloading ------------------------------------------------------------------------------

void ScrollListView::reload() {
    // The fraction is worked out from the old rows before they are read again: position 300 in a
    // range of 600 is 0.5, and lands at 500 if the new range is 1000.
    reload_at(normalised_position());
}

void ScrollListView::reload_at(float normalised_position) {
    const float normalised = usable(normalised_position) ? std::clamp(normalised_position, 0.0f, 1.0f) : 0.0f;
    if (laying_out_) {
        // Asked from inside a cell's fill: done once the cells are laid out.
        reload_pending_ = true;
        // Several requests during one layout pass become one reload, at the position asked for
        // last.
        pending_position_ = normalised;
        return;
    }
    stop_jump();
    velocity_ = 0.0f;
    wrapped_ = 0.0;
    // Set before the measuring below, since both window_capacity() and max_scroll_position()
    // depend on it.
    looping_ = loop_;
    ensure_content();
    // The order matters from here: the tops give the capacity and the scroll range, and the range
    // turns the fraction into a position.
    read_rows();
    laid_out_height_ = view_height();
    capacity_ = window_capacity(laid_out_height_);
    content_rect_->set_size_delta({0.0f, content_height()});
    float position = normalised * max_scroll_position();
    if (looping_ && position >= max_scroll_position()) position = 0.0f;  // the bottom of a loop is its top
    scroll_ = 0.0f;
    window_start_ = 0;
    move_content(position);
    // Every cell is filled again, since a cell that keeps its row number may now stand for
    // different data.
    layout_cells(true);
}

// --- Cells ----------------------------------------------------------------------------------

bool ScrollListView::fit_slots(std::size_t count) {
    // Cells destroyed from outside are made again.
    const std::size_t before = slots_.size();
    // A lost cell leaves a hole in the run of consecutive rows. The size check below then reports
    // a change, which makes the caller assign all the slots again.
    std::erase_if(slots_, [](const Slot& s) { return !s.cell.get(); });
    std::erase_if(parked_, [](const WeakRef<SceneObject>& c) { return !c.get(); });
    bool changed = slots_.size() != before;

    while (slots_.size() > count) {
        SceneObject* cell = slots_.back().cell.get();
        // Surplus cells are switched off and kept, so a later growth can take them back without
        // another copy of the template.
        cell->set_active(false);
        parked_.push_back(cell->weak_ref());
        slots_.pop_back();
        changed = true;
    }
    while (slots_.size() < count) {
        SceneObject* cell = nullptr;
        if (!parked_.empty()) {
            cell = parked_.back().get();
            parked_.pop_back();
            cell->set_active(true);
        } else if (cell_template_) {
            cell = &scene().instantiate(cell_template_, content_.get());
        } else {
            if (!reported_no_template_) {
                log::error("scroll list '{}' has no cell template: its rows show no cells", object().name());
                reported_no_template_ = true;
            }
            // Without a template the list goes on with the slots it has, perhaps none, and later
            // passes try again.
            break;
        }
        RectTransform* rt = cell->get_component<RectTransform>();
        if (!rt) rt = &cell->add_component<RectTransform>();
        // Row 0 is a placeholder; the change reported to window_pass() leads to a full refill that
        // gives the slot its real row.
        slots_.push_back(Slot{cell->weak_ref(), rt, 0});
        changed = true;
    }
    return changed;
}

void ScrollListView::layout_cells(bool refill) {
    if (!content_.get()) return;
    if (laying_out_) {
        // A fill that scrolled the list: the window is laid out again once this pass ends.
        layout_again_ = true;
        return;
    }
    laying_out_ = true;
    // A fill that keeps scrolling the list on every fill gets a few passes, not a hang.
    for (int pass = 0; pass < 4; ++pass) {
        layout_again_ = false;
        window_pass(refill);
        // The first pass has filled all the cells, so later passes only have to follow the scroll
        // position.
        refill = false;
        if (!layout_again_) break;
    }
    laying_out_ = false;
    if (reload_pending_) {
        // laying_out_ is already false here; otherwise reload_at() would only queue the request
        // again.
        reload_pending_ = false;
        reload_at(pending_position_);
    }
}

void ScrollListView::window_pass(bool refill) {
    // fit_slots() stands first so that it runs even when a refill was asked for; the other way
    // round, || would skip it.
    refill = fit_slots(rows_ > 0 ? capacity_ : 0) || refill;
    const auto count = static_cast<int>(slots_.size());
    if (count == 0) return;
    // The first row whose bottom is below the viewport's top.
    int first = virtual_row_at(scroll_);
    // A position in the gap after a row finds that row although it is out of sight. With row 0
    // ending at 50 and the next at 60, scroll 55 moves on to row 1, so no cell is spent on row 0.
    if (virtual_top(first) + row_height(data_row(first)) <= scroll_ && (looping_ || first + 1 < rows_))
        ++first;
    // Without looping the window is held inside the rows: with 10 rows, 4 cells and first row 8,
    // it starts at 6. The count never exceeds the rows here, so the clamp's bounds are in order.
    const int start = looping_ ? first : std::clamp(first, 0, rows_ - count);
    int shift = start - window_start_;
    if (looping_) {
        // Rows a whole period apart show the same data: the cells move to the window's period and
        // keep their rows, whatever the position was wrapped by.
        const int near = floor_mod(shift + rows_ / 2, rows_) - rows_ / 2;
        // With 10 rows, a window start going from 9 to 0 over a wrap gives shift -9 and near 1.
        // The slots' rows go down by 10 (9 becomes -1) and are placed again without a fill, and
        // the remaining shift of 1 replaces one cell.
        if (near != shift) {
            for (Slot& s : slots_) {
                s.virtual_row += shift - near;
                place(s);
            }
            shift = near;
        }
    }
    window_start_ = start;
    // A shift of the whole window or more leaves no cell with a row it could keep.
    if (refill || std::abs(shift) >= count) {
        for (int i = 0; i < count; ++i) assign(slots_[static_cast<std::size_t>(i)], start + i);
    } else if (shift > 0) {
        // The cells that left at the top take the rows that came in at the bottom.
        std::rotate(slots_.begin(), slots_.begin() + shift, slots_.end());
        // With 5 cells and a shift of 2, the first two cells were rotated to places 3 and 4 and
        // take rows start + 3 and start + 4; the others keep their contents.
        for (int i = count - shift; i < count; ++i) assign(slots_[static_cast<std::size_t>(i)], start + i);
    } else if (shift < 0) {
        // The mirror case: the bottom cells are rotated to the front and take the rows that came
        // in at the top.
        std::rotate(slots_.begin(), slots_.end() + shift, slots_.end());
        for (int i = 0; i < -shift; ++i) assign(slots_[static_cast<std::size_t>(i)], start + i);
    }
}

void ScrollListView::assign(Slot& slot, int virtual_row) {
    slot.virtual_row = virtual_row;
    // Placed before the fill, so the source finds the cell already at its row's position and
    // height.
    place(slot);
    SceneObject* cell = slot.cell.get();
    if (cell && source_) source_->fill_cell(*this, *cell, data_row(virtual_row));
}

void ScrollListView::place(Slot& slot) const {
    RectTransform& rt = *slot.rect;
    const int row = data_row(slot.virtual_row);
    // Only the y parts are replaced. Both vertical anchors meet at the content's top, so
    // size_delta.y is the full height, and the y position is negative because y points up.
    rt.set_anchors({rt.anchor_min().x, 1.0f}, {rt.anchor_max().x, 1.0f});
    rt.set_pivot({rt.pivot().x, 1.0f});
    rt.set_anchored_position({rt.anchored_position().x, -virtual_top(slot.virtual_row)});
    rt.set_size_delta({rt.size_delta().x, row_height(row)});
}

bool ScrollListView::in_sight(const Slot& slot) const {
    const float top = virtual_top(slot.virtual_row);
    const float bottom = top + row_height(data_row(slot.virtual_row));
    // Both comparisons are strict: a row that only touches an edge of the viewport, such as the
    // spare cell's, does not count.
    return top < scroll_ + laid_out_height_ && bottom > scroll_;
}

std::size_t ScrollListView::active_cell_count() const {
    std::size_t n = 0;
    for (const Slot& s : slots_) n += in_sight(s) && s.cell.get() ? 1 : 0;
    return n;
}

ScrollListCell ScrollListView::active_cell(std::size_t index) const {
    for (const Slot& s : slots_) {
        if (!in_sight(s) || !s.cell.get()) continue;
        // index counts down over the cells in sight, so spare cells do not use up a number; an
        // index past the last one gives a null object and row -1.
        if (index-- == 0) return ScrollListCell{s.cell.get(), data_row(s.virtual_row)};
    }
    return ScrollListCell{};
}

SceneObject* ScrollListView::cell_for_row(int row) const {
    for (const Slot& s : slots_) {
        if (data_row(s.virtual_row) == row && in_sight(s)) {
            if (SceneObject* c = s.cell.get()) return c;
        }
    }
    return nullptr;
}

// --- Jumps ----------------------------------------------------------------------------------

float ScrollListView::jump_position(int row, float view_offset, float cell_offset) const {
    if (rows_ == 0) return 0.0f;
    const int r = std::clamp(row, 0, rows_ - 1);
    const float h = row_height(r);
    const float vo = usable(view_offset) ? view_offset : 0.0f;
    const float co = usable(cell_offset) ? cell_offset : 0.0f;
    // For a row 85 high with its top at 425 in an 850-unit view, offset 0.5 gives 425 - 0.5 * 765
    // = 42.5, which puts the row's middle, 467.5, at 425, half-way down the view.
    const float p = row_top(r) - vo * (view_height() - h) + co * h;
    if (!looping_) return std::clamp(p, 0.0f, max_scroll_position());
    const float period = tops_.back();
    const float wrapped = p - std::floor(p / period) * period;
    // Rounding can leave exactly one period, which is the same place as 0.
    return wrapped < period ? wrapped : 0.0f;
}

void ScrollListView::jump_to(int row, float view_offset, float cell_offset, Ease ease, float duration,
                             std::function<void()> on_complete, JumpDirection direction) {
    stop_jump();
    end_press();
    velocity_ = 0.0f;
    const float target = jump_position(row, view_offset, cell_offset);
    double to = target;
    if (looping_ && rows_ > 0) {
        // The same place one period on or back may be nearer, or the way asked for.
        const double period = tops_.back();
        // How many periods the present position lies beyond the target. With period 100, scroll 90
        // and target 10 it is 0.8: Shorter and Forward go to 110, 20 units on, and Backward goes
        // to 10, 80 units back. At the target it is 0 and no way moves the list.
        const double turns = (static_cast<double>(scroll_) - target) / period;
        switch (direction) {
            case JumpDirection::Shorter:
                to = target + std::round(turns) * period;
                break;
            case JumpDirection::Forward:
                to = target + std::ceil(turns) * period;
                break;
            case JumpDirection::Backward:
                to = target + std::floor(turns) * period;
                break;
        }
    }
    jump_target_ = to + wrapped_;
    TweenManager* tweens = nullptr;
    if (usable(duration) && duration > 0.0f) tweens = tween::manager();
    // Also taken when there is no tween manager: the list then jumps at once, whatever the
    // duration.
    if (!tweens) {
        scroll_to(jump_target_);
        if (on_complete) on_complete();
        return;
    }
    jump_done_ = std::move(on_complete);
    const double from = static_cast<double>(scroll_) + wrapped_;
    // The tween runs on absolute positions, so a wrap on the way does not disturb its end value.
    jump_ = tweens->value_float(static_cast<float>(from), static_cast<float>(jump_target_), duration,
                                [this](float v) { scroll_to(v); });
    jump_.set_ease(ease)
        .set_update(UpdateType::Unscaled)
        .set_link(lifetime())
        .set_target(this)
        .on_complete([this] { finish_jump(); });
}

bool ScrollListView::jumping() const {
    return jump_.is_active();
}

void ScrollListView::stop_jump() {
    // Dropped before the kill, so a stopped jump has no completion left to call.
    jump_done_ = nullptr;
    if (jump_.is_active()) jump_.kill();
    jump_ = Tween{};
}

void ScrollListView::finish_jump() {
    // Land exactly (the tween's last value went through float rounding), then report.
    scroll_to(jump_target_);
    jump_ = Tween{};
    // Moved out, and the jump's state cleared, before the call: the callback may start another
    // jump, which sets these same members.
    std::function<void()> done = std::move(jump_done_);
    jump_done_ = nullptr;
    if (done) done();
}

// --- Pointer --------------------------------------------------------------------------------

void ScrollListView::on_pointer_down(const PointerEventData& data) {
    if (!draggable_ || rows_ == 0) return;
    // Only records the press; update() decides when it becomes a drag. A running jump goes on
    // until then.
    pressed_ = true;
    dragging_ = false;
    press_position_ = data.position;
    velocity_ = 0.0f;  // a touch stops a glide
}

void ScrollListView::on_pointer_up(const PointerEventData& /*data*/) {
    end_press();
}

void ScrollListView::end_press() {
    // Has to look at dragging_ before it is reset: a press that never became a drag leaves no
    // speed, while a drag passes its speed on to the glide if inertia is on.
    if (!dragging_) velocity_ = 0.0f;
    pressed_ = false;
    dragging_ = false;
    if (!inertia_) velocity_ = 0.0f;
}

void ScrollListView::update() {
    // A resized viewport touches a different number of rows.
    if (content_.get() && view_height() != laid_out_height_) {
        laid_out_height_ = view_height();
        capacity_ = window_capacity(laid_out_height_);
        // A new height changes the scroll range, so the present position is clamped again before
        // the cells are laid out.
        move_content(scroll_);
        layout_cells(true);
    }

    const float dt = scene().engine().clock().unscaled_delta_time;
    const PointerFrame& pointer = cv::pointer();
    // Ends the press from the pointer's own state when it is no longer held and on_pointer_up()
    // has not ended it.
    if (pressed_ && !pointer.held) end_press();
    if (pressed_) {
        if (!dragging_ && glm::length(pointer.position - press_position_) > drag_threshold_) {
            const Layout view = layout_of(object());
            const Canvas* canvas = canvas_of(object());
            // Screen pixels per viewport unit: canvas scale 2 and a layout scale of 0.5 give 1. A
            // result of 0 cannot be divided by, so no drag begins.
            pixels_per_unit_ = (canvas ? canvas->scale_factor() : 1.0f) * std::abs(view.frame.scale.y);
            if (usable(pixels_per_unit_) && pixels_per_unit_ > 0.0f) {
                dragging_ = true;
                stop_jump();
                // The list follows the finger from where it crossed the threshold, without a jump.
                const float dy = pointer.position.y - press_position_.y;
                // With a press at y 500, threshold 10 and the pointer now at 485, the origin is
                // 490 and the list moves by 5 pixels' worth, not 15. After a mostly sideways move
                // the origin is the pointer's own y, so nothing moves yet.
                drag_origin_y_ = press_position_.y + std::clamp(dy, -drag_threshold_, drag_threshold_);
                drag_origin_scroll_ = static_cast<double>(scroll_) + wrapped_;
                if (EventSystem* events = EventSystem::current()) events->cancel_click();
            }
        }
        if (dragging_) {
            // The finger moving up the screen (y down) pulls later rows into sight.
            const double moved = (drag_origin_y_ - pointer.position.y) / pixels_per_unit_;
            const double before = static_cast<double>(scroll_) + wrapped_;
            scroll_to(drag_origin_scroll_ + moved);
            if (dt > 0.0f) {
                // Read back after the scroll, so pulling against the end of the list counts as no
                // movement and the speed dies down.
                const double now = static_cast<double>(scroll_) + wrapped_;
                const auto speed = static_cast<float>((now - before) / dt);
                // Smooths out uneven frames: at dt 0.02 a fifth of the difference is taken over,
                // so going from 0 to a speed of 500 gives 100 after one frame. From dt 0.1 the new
                // speed is taken whole.
                velocity_ += (speed - velocity_) * std::min(1.0f, dt * 10.0f);
            }
        }
        return;
    }

    if (velocity_ != 0.0f && dt > 0.0f && !jumping()) {
        const float before = scroll_;
        const double at = static_cast<double>(scroll_) + wrapped_ + static_cast<double>(velocity_) * dt;
        // The power makes the slowing independent of frame rate: at rate 0.135, two half-second
        // steps of about 0.367 leave the same share as one whole second.
        const float speed = velocity_ * std::pow(deceleration_rate_, dt);
        scroll_to(at);
        // A list that does not loop stops at its ends.
        const bool stuck = !looping_ && scroll_ == before;
        velocity_ = stuck || std::abs(speed) < MIN_GLIDE_SPEED ? 0.0f : speed;
    }
}

}  // namespace cv::ui
