/*
 * In late update the hoop's bounds are projected to a pixel rectangle, Place turns it into two
 * text boxes, and these are handed to the texts as screen placements. The only state carried
 * between frames is how long the money text has been visible, which drives its rise. Place works
 * in pixels and converts to fractions last, so margins and gaps measure the same on both axes.
 */
#include "game/presentation/FloatingTextLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "game/game_flow/StateMachine.h"
#include "game/shooting/Basket.h"
#include "platform/core/camera.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/text.h"

namespace {

using cv::ui::Rect;
using glm::vec2;

struct Span {
    float lo = 0.0f;
    float hi = 0.0f;
    [[nodiscard]] float size() const { return hi - lo; }
};

// Moves a box (pixels) inside `area` without resizing it, unless it is larger: then it is cut.
Rect Keep(Rect box, const Rect& area) {
    for (int axis = 0; axis < 2; ++axis) {
        // The size is cut to the area first, so the clamp's upper bound cannot fall below its
        // lower one. With an area of 40 to 960, a box from 900 to 1000 keeps its 100 and moves to
        // 860 to 960.
        const float size = std::min(box.max[axis] - box.min[axis], area.max[axis] - area.min[axis]);
        const float lo = std::clamp(box.min[axis], area.min[axis], area.max[axis] - size);
        box.min[axis] = lo;
        box.max[axis] = lo + size;
    }
    return box;
}

FloatingTextLayout::Boxes Fractions(const FloatingTextLayout::Boxes& pixels, vec2 screen) {
    return {{pixels.perfect.min / screen, pixels.perfect.max / screen},
            {pixels.money.min / screen, pixels.money.max / screen}};
}

}  // namespace

FloatingTextLayout::Boxes FloatingTextLayout::Place(const Rect& hoop, vec2 screen, float rise) {
    const float shorter = std::min(screen.x, screen.y);
    const float margin = MARGIN * shorter;
    const float gap = GAP * shorter;
    // The geometric mean of the sides, so text height depends on the screen's area and is the same
    // in portrait and landscape. A 1000 x 1000 screen gives a band of 110, a money band of 88 and
    // a rise of 60.
    const float unit = std::sqrt(screen.x * screen.y);
    const float band = BAND_HEIGHT * unit;
    const float moneyBand = 0.8f * band;
    const float lift = RISE * unit * std::clamp(rise, 0.0f, 1.0f);
    const Rect safe{vec2(margin), screen - vec2(margin)};

    // When the hoop reaches into the margin the span's size turns zero or negative, which simply
    // fails the minimum width test below.
    const Span left{safe.min.x, std::min(hoop.min.x - gap, safe.max.x)};
    const Span right{std::max(hoop.max.x + gap, safe.min.x), safe.max.x};
    // A tie goes to the right. On a 1000 x 1000 screen with the hoop from 300 to 700, both sides
    // are 240 wide and pass the minimum of 220, so the perfect text goes right and the money text
    // left.
    const bool rightWider = right.size() >= left.size();
    const Span wide = rightWider ? right : left;
    const Span narrow = rightWider ? left : right;
    const float minSide = MIN_SIDE * screen.x;
    // About the rim's height: the board's top stays clear above the texts.
    const float middle = hoop.min.y + 0.62f * (hoop.max.y - hoop.min.y);

    Boxes boxes;
    // Room is reserved for the whole travel, not the current lift, so the choice of arrangement
    // does not flip while the text rises.
    const float rest = RISE * unit;  // the money text's travel
    if (wide.size() >= minSide) {
        boxes.perfect = Keep({{wide.lo, middle - 0.5f * band}, {wide.hi, middle + 0.5f * band}}, safe);
        if (narrow.size() >= minSide) {
            // The other side of the hoop, starting a little lower and rising.
            const float top = middle - 0.25f * band + 0.5f * rest - lift;
            // In the same 1000 x 1000 case the top edge travels from 2.5 below the middle line to
            // 57.5 above it.
            boxes.money = Keep({{narrow.lo, top}, {narrow.hi, top + moneyBand}}, safe);
            return Fractions(boxes, screen);
        }
    } else {
        // The hoop fills the width: above it when there is room for both texts, else under it.
        const float above = hoop.min.y - gap - band - moneyBand - rest;
        if (above >= safe.min.y) {
            boxes.perfect = {{safe.min.x, hoop.min.y - gap - band}, {safe.max.x, hoop.min.y - gap}};
            // Over the perfect text, rising away from it.
            const float bottom = boxes.perfect.min.y - lift;
            boxes.money = {{safe.min.x, bottom - moneyBand}, {safe.max.x, bottom}};
            return Fractions(boxes, screen);
        }
        const float top = std::max(hoop.max.y + gap, safe.min.y);
        boxes.perfect = Keep({{safe.min.x, top}, {safe.max.x, top + band}}, safe);
    }
    // Under the perfect text, rising up to it.
    const float top = boxes.perfect.max.y + rest - lift;
    boxes.money = Keep({{boxes.perfect.min.x, top}, {boxes.perfect.max.x, top + moneyBand}}, safe);
    // Happens when Keep has pushed the money box up from the bottom margin into the perfect box.
    if (boxes.money.min.y < boxes.perfect.max.y) {
        // No room under it on this screen: the perfect text gives way upwards.
        const float over = boxes.perfect.max.y - boxes.money.min.y;
        boxes.perfect.min.y -= over;
        boxes.perfect.max.y -= over;
        boxes.perfect = Keep(boxes.perfect, safe);
        // If the top margin stopped the move, the perfect box is cut at the money box's upper
        // edge, so the two do not overlap.
        boxes.perfect.max.y = std::min(boxes.perfect.max.y, boxes.money.min.y);
    }
    return Fractions(boxes, screen);
}

Rect FloatingTextLayout::HoopOnScreen(const cv::Camera& camera, glm::vec3 anchor, vec2 screen) {
    // Starts inside out, so lo.x > hi.x after the loop means that no corner was accepted.
    vec2 lo(1e30f);
    vec2 hi(-1e30f);
    for (const auto& [min, max] : {std::pair{BOARD_MIN, BOARD_MAX}, std::pair{NET_MIN, NET_MAX}}) {
        for (int i = 0; i < 8; ++i) {
            // The three bits of i pick min or max per axis: i = 5 takes max x, min y, max z.
            const glm::vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
            const glm::vec3 p = camera.world_to_screen(anchor + corner, screen);
            // A corner at or behind the near plane has no usable projection and would distort the
            // bounds.
            if (!(p.z > camera.near_clip())) continue;
            lo = glm::min(lo, vec2(p));
            hi = glm::max(hi, vec2(p));
        }
    }
    // Out of view: a point at the screen's top centre, where the hoop is framed.
    if (lo.x > hi.x) return Rect{vec2(0.5f * screen.x, 0.0f), vec2(0.5f * screen.x, 0.0f)};
    return Rect{lo, hi};
}

void FloatingTextLayout::late_update() {
    const cv::Camera* camera = cv::Camera::main();
    const vec2 screen = cv::screen_size();
    const StateMachine* machine = StateMachine::Instance;
    if (!camera || !(screen.x > 0.0f) || !(screen.y > 0.0f) || !machine || !machine->Basket) return;

    const bool moneyShown = m_moneyText && m_moneyText->transform().local_scale().x > 0.0f;
    // Counts only if the text was also visible last frame, so each new appearance starts at 0.
    // After 0.6 s the rise is 0.5; Place clamps it once the age passes RISE_TIME.
    _moneyAge = moneyShown && _moneyShown ? _moneyAge + cv::Time::delta_time() : 0.0f;
    _moneyShown = moneyShown;

    const Rect hoop = HoopOnScreen(*camera, machine->Basket->transform().position(), screen);
    const Boxes boxes = Place(hoop, screen, _moneyAge / RISE_TIME);
    const float hoopMiddle = 0.5f * (hoop.min.x + hoop.max.x) / screen.x;
    const auto place = [&](cv::ui::Text* text, const Rect& box) {
        if (!text) return;
        // Starting from the current placement keeps the fields not set below.
        cv::ui::Text::ScreenPlacement placement =
            text->screen_placement().value_or(cv::ui::Text::ScreenPlacement{});
        placement.box = box;
        // Snug against the hoop's side.
        placement.align = {box.center().x > hoopMiddle ? 0.0f : 1.0f, 0.5f};
        // A box that spans the hoop's middle lies above or below it, so it has no hoop side to
        // lean on and is centred.
        if (box.min.x < hoopMiddle && box.max.x > hoopMiddle) placement.align.x = 0.5f;
        placement.sort_order = m_sortOrder;
        text->set_screen_placement(placement);
    };
    place(m_perfectText, boxes.perfect);
    place(m_moneyText, boxes.money);
}
