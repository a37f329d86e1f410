/*
 * Turns the active part of a scene into triangles in a UiDrawList, in two phases. First visit
 * walks the tree and records pointers and resolved state: canvas graphics and placed texts go to
 * items_, the other world texts to world_. Then build emits world_ straight away, sorts items_ and
 * emits them on top, so later output covers earlier output. The emit methods work in local units
 * with y up and turn them into pixels with y down at the last moment. The size, the sequence
 * counter and both lists are members that build resets first, while text_ is one scratch layout
 * that each text overwrites.
 */
#include "platform/render/ui_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/ui_atlas.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace cv::render {

namespace {

using cv::ui::Image;
using cv::ui::Layout;
using cv::ui::Rect;
using glm::vec2;
using glm::vec4;

constexpr float PI = 3.14159265358979f;
// Below half a step of an 8-bit alpha nothing shows.
constexpr float INVISIBLE_ALPHA = 0.5f / 255.0f;

// Where a ray from `c` (inside or on the edge of the unit square) leaves the square.
vec2 exit_point(vec2 c, float angle) {
    // Distance along the ray to the nearest side it heads for. Components within 1e-6 of zero are
    // skipped, since such a ray runs along that pair of sides and the division would blow up. From
    // (0.5, 0.5) at angle 0 only the right side counts: t = 0.5 and the exit is (1, 0.5).
    const vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    // A ray that starts on a side and points outwards gets t = 0 and stays at `c`; the clamp
    // removes rounding beyond the square.
    return glm::clamp(c + d * std::max(t, 0.0f), vec2(0.0f), vec2(1.0f));
}

// The part of the unit square (y up) that a radial fill shows, as a fan around its first point.
// Returns the number of points written.
std::size_t radial_polygon(const Image& image, std::array<vec2, 8>& out) {
    // An origin outside 0 to 3 is clamped, because it indexes the four-entry tables below. Angles
    // grow anticlockwise with y up, so a clockwise fill walks them with dir = -1.
    const int origin = std::clamp(image.fill_origin(), 0, 3);
    const float dir = image.fill_clockwise() ? -1.0f : 1.0f;
    vec2 centre(0.5f);
    float start = 0.0f;
    float full = 2.0f * PI;
    switch (image.fill_method()) {
        case Image::FillMethod::Radial90: {
            // Origins: bottom-left, top-left, top-right, bottom-right; the angle is the diagonal in.
            constexpr std::array<vec2, 4> corners = {vec2{0, 0}, vec2{0, 1}, vec2{1, 1}, vec2{1, 0}};
            constexpr std::array<float, 4> inward = {45.0f, -45.0f, -135.0f, 135.0f};
            centre = corners[static_cast<std::size_t>(origin)];
            // The sweep starts half its full angle before the inward direction, so a full fill is
            // centred on it. Bottom-left and clockwise gives 45 + 45 = 90 degrees: it starts up
            // the left side and ends along the bottom.
            start = (inward[static_cast<std::size_t>(origin)] - dir * 45.0f) * PI / 180.0f;
            full = PI / 2.0f;
            break;
        }
        case Image::FillMethod::Radial180: {
            // Origins: bottom, left, top, right edge; the angle points into the image.
            constexpr std::array<vec2, 4> edges = {vec2{0.5f, 0}, vec2{0, 0.5f}, vec2{0.5f, 1},
                                                   vec2{1, 0.5f}};
            constexpr std::array<float, 4> inward = {90.0f, 0.0f, -90.0f, 180.0f};
            centre = edges[static_cast<std::size_t>(origin)];
            start = (inward[static_cast<std::size_t>(origin)] - dir * 90.0f) * PI / 180.0f;
            full = PI;
            break;
        }
        default: {
            // Origins: bottom, right, top, left; the sweep starts pointing at that edge.
            constexpr std::array<float, 4> towards = {-90.0f, 0.0f, 90.0f, 180.0f};
            start = towards[static_cast<std::size_t>(origin)] * PI / 180.0f;
            break;
        }
    }
    // With that bottom-left clockwise case and a fill of 0.5 the sweep is 45 degrees. No corner
    // lies strictly inside, so the result is the triangle (0, 0), (0, 1), (1, 1).
    const float sweep = full * image.fill_amount();
    std::size_t n = 0;
    out[n++] = centre;
    out[n++] = exit_point(centre, start);

    // The square's corners strictly inside the sweep, in sweep order.
    std::array<std::pair<float, vec2>, 4> inside{};
    // At most four corners can be added to the centre and the two exit points, so seven points are
    // the maximum and `out` has room for them.
    std::size_t count = 0;
    constexpr float eps = 1e-4f;
    for (const vec2 corner : {vec2{0, 0}, vec2{1, 0}, vec2{1, 1}, vec2{0, 1}}) {
        const vec2 d = corner - centre;
        // In a quarter fill one corner is the centre itself; it has no direction and is already
        // the first point.
        if (glm::dot(d, d) < eps) continue;
        // Angle from the start to the corner, measured in the fill's direction. fmod keeps the
        // sign, so a negative result is moved up by a full turn to land in 0 to 2 pi.
        float offset = dir * (std::atan2(d.y, d.x) - start);
        offset = std::fmod(offset, 2.0f * PI);
        if (offset < 0.0f) offset += 2.0f * PI;
        // The margin at both ends drops corners that coincide with the start or end exit point,
        // which would otherwise add a triangle without area.
        if (offset > eps && offset < sweep - eps) inside[count++] = {offset, corner};
    }
    // Insertion sort by angle. The corners were tested in a fixed order, but the fan's outline
    // must follow the sweep or its triangles would overlap.
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t k = i; k > 0 && inside[k].first < inside[k - 1].first; --k)
            std::swap(inside[k], inside[k - 1]);
    }
    for (std::size_t i = 0; i < count; ++i) out[n++] = inside[i].second;
    out[n++] = exit_point(centre, start + dir * sweep);
    return n;
}

}  // namespace

// What a walk down the tree carries from an object to its children (as the raycast's walk).
struct UiBuilder::Walk {
    Layout layout;
    cv::ui::GroupState groups;
    cv::ui::ClipState clip;
    float scale = 1.0f;
    int sort_order = 0;
    bool in_canvas = false;
};

// Only a pointer to the atlas is kept, so the atlas must outlive the builder.
UiBuilder::UiBuilder(const UiAtlas& atlas) : atlas_(&atlas), text_(atlas) {}

void UiBuilder::build(const cv::Scene& scene, int width, int height, UiDrawList& out) {
    out.clear(width, height);
    items_.clear();
    world_.clear();
    width_ = width;
    height_ = height;
    sequence_ = 0;
    // With no area to draw on, the list stays cleared with its size set, and the scene is not
    // walked.
    if (width <= 0 || height <= 0) return;

    for (std::size_t i = 0; i < scene.root_count(); ++i) visit(scene.root(i), Walk{});

    // World texts set no clip of their own, so the whole screen is set for them here. They are
    // emitted before the sorted items and so end up underneath, whatever the sort orders are.
    out.set_clip(Rect{{0.0f, 0.0f}, {static_cast<float>(width), static_cast<float>(height)}});
    emit_world_texts(out);
    // Sequence numbers are unique, so an in-place sort gives the stable order without a buffer.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.sort_order != b.sort_order) return a.sort_order < b.sort_order;
        return a.sequence < b.sequence;
    });
    for (const Item& item : items_) emit(item, out);
}

// `walk` is taken by value: what an object changes reaches its descendants but not its siblings.
void UiBuilder::visit(const cv::SceneObject& o, Walk walk) {
    if (!o.active_self() || o.destroyed()) return;
    const glm::vec2 screen(static_cast<float>(width_), static_cast<float>(height_));

    bool is_root_canvas = false;
    // The first canvas that is not destroyed decides. The outermost one sets up layout, scale and
    // order from the screen size; a nested one can change only the sort order, but when disabled
    // it still ends the walk of its subtree.
    for (std::size_t i = 0; i < o.component_count(); ++i) {
        const auto* c = dynamic_cast<const cv::ui::Canvas*>(&o.component(i));
        if (!c || c->destroyed()) continue;
        if (!c->enabled()) return;
        if (!walk.in_canvas) {
            walk.in_canvas = true;
            walk.scale = c->scale_factor(screen);
            walk.layout = c->root_layout(screen);
            walk.sort_order = c->sort_order();
            walk.groups = cv::ui::GroupState{};
            walk.clip = cv::ui::ClipState{};
            is_root_canvas = true;
        } else if (c->override_sorting()) {
            walk.sort_order = c->sort_order();
        }
        break;
    }

    const auto* rt = o.get_component<cv::ui::RectTransform>();
    if (walk.in_canvas) {
        walk.groups = cv::ui::fold_groups(walk.groups, o);
        // The root canvas already has its layout from root_layout, so its own RectTransform must
        // not be applied on top. The clip is folded afterwards because it is given this object's
        // finished layout.
        if (rt && !is_root_canvas) walk.layout = rt->layout_in(walk.layout);
        walk.clip = cv::ui::fold_clip(walk.clip, o, walk.layout);
        const Rect clip = scissor(walk);
        const bool shown = clip.width() > 0.0f && clip.height() > 0.0f;
        for (std::size_t i = 0; i < o.component_count(); ++i) {
            const auto* g = dynamic_cast<const cv::ui::Graphic*>(&o.component(i));
            // An empty clip drops this object's graphics before they become items, yet the
            // children are still walked.
            if (!g || !g->enabled() || g->destroyed() || !shown) continue;
            items_.push_back(
                Item{g, walk.layout, walk.scale, walk.groups.alpha, clip, walk.sort_order, sequence_++});
        }
    } else if (!rt) {
        // Outside a canvas, an object with a RectTransform draws nothing itself, though its
        // children are visited. The others sort their texts into placed ones, which join the
        // items, and free ones, which go to world_.
        for (std::size_t i = 0; i < o.component_count(); ++i) {
            const auto* t = dynamic_cast<const cv::ui::Text*>(&o.component(i));
            if (!t || !t->enabled() || t->destroyed()) continue;
            if (const auto& placement = t->screen_placement()) {
                // Before the canvases of its order: the placed text's sequence comes first.
                const Rect whole{vec2(0.0f), vec2(static_cast<float>(width_), static_cast<float>(height_))};
                // Canvas items count up from 0 while placed texts get negative numbers: a counter
                // of 4 becomes -5. The counter advances either way, so no two items share a
                // number. The empty layout is a filler; emit_placed_text works out the real one.
                items_.push_back(
                    Item{t, Layout{}, 1.0f, 1.0f, whole, placement->sort_order, -1 - sequence_++, true});
                continue;
            }
            // The depth is filled in by emit_world_texts, once the camera is known.
            world_.push_back(WorldItem{t, 0.0f, sequence_++});
        }
    }

    for (std::size_t i = 0; i < o.child_count(); ++i) visit(o.child(i), walk);
}

Rect UiBuilder::scissor(const Walk& walk) const {
    const vec2 screen(static_cast<float>(width_), static_cast<float>(height_));
    const Rect whole{vec2(0.0f), screen};
    if (!walk.clip.clipped) return whole;
    // Canvas units (y up) to pixels (y down), to whole pixels: a pixel is in when its centre is.
    const vec2 a(walk.clip.rect.min.x * walk.scale, screen.y - walk.clip.rect.min.y * walk.scale);
    const vec2 b(walk.clip.rect.max.x * walk.scale, screen.y - walk.clip.rect.max.y * walk.scale);
    // The y flip makes a.y the lower edge on screen, so `a` and `b` are opposite corners, not min
    // and max. An edge at 10.3 rounds to 10, since pixel 10 has its centre at 10.5; an edge at
    // 10.6 rounds to 11. Two clips sharing an edge therefore neither overlap nor leave a gap.
    const Rect pixels = Rect::from_corners(glm::ceil(a - 0.5f), glm::ceil(b - 0.5f));
    return cv::ui::intersect(pixels, whole);
}

vec4 UiBuilder::button_tint(const cv::ui::Graphic& graphic) const {
    const cv::SceneObject& o = graphic.object();
    const auto* button = o.get_component<cv::ui::Button>();
    // White leaves the colour unchanged under multiplication. Other graphics on the same object
    // get it too, so only the first one shows the button's state.
    if (!button || !button->enabled() || o.get_component<cv::ui::Graphic>() != &graphic) return vec4(1.0f);
    if (!button->is_interactable()) return button->disabled_tint();
    const cv::ui::EventSystem* events = cv::ui::EventSystem::current();
    if (!events) return vec4(1.0f);
    const cv::SceneObject* pressed = events->pressed_object();
    const cv::SceneObject* hovered = events->hovered_object();
    // The two tests look in opposite directions. The press counts when it is held by this object
    // or an ancestor, the hover when the pointer is on this object or a descendant, such as a
    // label on the button.
    const bool press_is_ours = pressed && (pressed == &o || o.is_descendant_of(*pressed));
    const bool over_us = hovered && (hovered == &o || hovered->is_descendant_of(o));
    return press_is_ours && over_us ? PRESSED_TINT : vec4(1.0f);
}

void UiBuilder::emit(const Item& item, UiDrawList& out) {
    // Only visit sets `placed`, and only for a Text, which is what makes the static cast valid.
    // The visibility checks for these are in emit_placed_text.
    if (item.placed) {
        out.set_clip(item.clip);
        emit_placed_text(static_cast<const cv::ui::Text&>(*item.graphic), out);
        return;
    }
    vec4 color = item.graphic->color();
    color.a *= item.alpha;
    color *= button_tint(*item.graphic);
    // Written as a negated comparison so that a NaN alpha is rejected as well. The clip is set
    // only after this test: an invisible item with another clip would otherwise split the draw
    // command shared by its neighbours.
    if (!(color.a > INVISIBLE_ALPHA)) return;
    out.set_clip(item.clip);
    out.begin_span(item.graphic);
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
        emit_image(*image, item, color, out);
    } else if (const auto* text = dynamic_cast<const cv::ui::Text*>(item.graphic)) {
        emit_text(*text, item.layout, item.scale, color, true, out);
    }
    out.end_span();
}

void UiBuilder::warn_unknown_sprite(const std::string& name) {
    // The list of names is kept across builds, so a sprite missing in every frame is still
    // reported once.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.push_back(name);
    cv::log::warn("no drawing for the sprite '{}': it shows the placeholder", name);
}

void UiBuilder::emit_image(const Image& image, const Item& item, vec4 color, UiDrawList& out) {
    const Rect rect = item.layout.rect;
    if (!(rect.width() > 0.0f) || !(rect.height() > 0.0f)) return;

    SpriteFrame frame;
    if (image.sprite().empty()) {
        // Both corners share one texel, so any fraction of the rectangle samples plain white and
        // the vertex colour alone shows.
        frame.uv_min = frame.uv_max = atlas_->white_uv();
        frame.size = vec2(1.0f);
        frame.found = true;
    } else {
        frame = atlas_->icons().find(image.sprite());
        if (!frame.found) warn_unknown_sprite(image.sprite());
    }
    color *= frame.tint;
    // The sprite's own tint may have lowered the alpha, so visibility is tested again.
    if (!(color.a > INVISIBLE_ALPHA)) return;
    const auto packed = pack_color(color);

    const float h = static_cast<float>(height_);
    const float scale = item.scale;
    const auto to_screen = [&](vec2 local) {
        // Local point to canvas units, then to pixels, then flipped. A canvas point (100, 50) at
        // scale 2 on a screen 720 high lands at (200, 620).
        const vec2 c = item.layout.frame.apply(local);
        return vec2(c.x * scale, h - c.y * scale);
    };
    // Texture coordinates of a point given as fractions of the rectangle (y up).
    const auto uv_at = [&](vec2 f) {
        // Texture v runs downwards while fractions run upwards, so f.y = 0 gives uv_max.y, the
        // bottom of the sprite.
        return vec2(frame.uv_min.x + (frame.uv_max.x - frame.uv_min.x) * f.x,
                    frame.uv_max.y + (frame.uv_min.y - frame.uv_max.y) * f.y);
    };
    const auto quad = [&](vec2 lo, vec2 hi, vec2 f_lo, vec2 f_hi) {
        if (!(hi.x > lo.x) || !(hi.y > lo.y)) return;
        const vec2 uv_lo = uv_at(f_lo);  // bottom-left
        const vec2 uv_hi = uv_at(f_hi);  // top-right
        out.add_quad({to_screen(lo), to_screen({hi.x, lo.y}), to_screen(hi), to_screen({lo.x, hi.y})},
                     {uv_lo.x, uv_hi.y}, {uv_hi.x, uv_lo.y}, packed, false);
    };

    // Filled is handled before the borders are looked at, so a filled sprite is never nine-sliced.
    if (image.type() == Image::Type::Filled) {
        const auto method = image.fill_method();
        if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
            // The texture is cut along with the rectangle instead of being squeezed into it. If
            // the shown part is the left 50 of 200 units, the fractions run from 0 to 0.25. The
            // size check at the top keeps these divisions away from zero.
            const Rect shown = image.fill_rect(rect);
            quad(shown.min, shown.max, (shown.min - rect.min) / rect.size(),
                 (shown.max - rect.min) / rect.size());
            return;
        }
        // A zero sweep would still produce three points, and so a triangle without area and a span
        // for an image that shows nothing.
        if (!(image.fill_amount() > 0.0f)) return;
        std::array<vec2, 8> unit{};
        const std::size_t n = radial_polygon(image, unit);
        std::array<vec2, 8> points{};
        std::array<vec2, 8> uvs{};
        for (std::size_t i = 0; i < n; ++i) {
            points[i] = to_screen(rect.min + unit[i] * rect.size());
            uvs[i] = uv_at(unit[i]);
        }
        out.add_fan(std::span<const vec2>(points.data(), n), std::span<const vec2>(uvs.data(), n), packed);
        return;
    }

    if (!frame.sliced()) {
        quad(rect.min, rect.max, vec2(0.0f), vec2(1.0f));
        return;
    }
    // Nine slices: borders in drawing pixels are element units, shrunk to fit a small element.
    vec2 lo_border(frame.border.x, frame.border.y);
    vec2 hi_border(frame.border.z, frame.border.w);
    // Borders are ordered left, bottom, right, top. Two borders of 20 in a width of 30 are scaled
    // by 0.75 to 15 each; the middle column then has no width and quad skips it.
    for (int axis = 0; axis < 2; ++axis) {
        const float total = lo_border[axis] + hi_border[axis];
        const float room = rect.size()[axis];
        if (total > room && total > 0.0f) {
            lo_border[axis] *= room / total;
            hi_border[axis] *= room / total;
        }
    }
    const std::array<float, 4> xs = {rect.min.x, rect.min.x + lo_border.x, rect.max.x - hi_border.x,
                                     rect.max.x};
    const std::array<float, 4> ys = {rect.min.y, rect.min.y + lo_border.y, rect.max.y - hi_border.y,
                                     rect.max.y};
    // The texture cuts use the unshrunk borders, so a small element shows its corners squeezed
    // rather than cropped. A border of 16 in a drawing 64 wide cuts at 0.25.
    const std::array<float, 4> fx = {0.0f, frame.border.x / frame.size.x,
                                     1.0f - frame.border.z / frame.size.x, 1.0f};
    const std::array<float, 4> fy = {0.0f, frame.border.y / frame.size.y,
                                     1.0f - frame.border.w / frame.size.y, 1.0f};
    for (std::size_t j = 0; j < 3; ++j) {
        for (std::size_t i = 0; i < 3; ++i) {
            quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {fx[i], fy[j]}, {fx[i + 1], fy[j + 1]});
        }
    }
}

void UiBuilder::emit_text(const cv::ui::Text& text, const Layout& layout, float scale, vec4 color, bool wrap,
                          UiDrawList& out) {
    TextStyle style;
    style.font_size = text.font_size();
    style.color = color;
    style.alignment = text.alignment();
    style.wrap = wrap;
    // This overwrites the quads of the previous layout call, so they must be used up before the
    // next text is laid out.
    text_.layout(text.text(), style, layout.rect);

    const float h = static_cast<float>(height_);
    const auto to_screen = [&](vec2 local) {
        const vec2 c = layout.frame.apply(local);
        return vec2(c.x * scale, h - c.y * scale);
    };
    const auto corners_of = [&](const TextQuad& q) {
        // The top and bottom edges shift separately, which lets a quad lean sideways.
        return std::array<vec2, 4>{
            to_screen({q.min.x + q.bottom_shift, q.min.y}), to_screen({q.max.x + q.bottom_shift, q.min.y}),
            to_screen({q.max.x + q.top_shift, q.max.y}), to_screen({q.min.x + q.top_shift, q.max.y})};
    };
    // The outline's width as a share of the distance field's reach (ems per reach: padding / bake size).
    const float grow = text.outline_width() * FontAtlas::BAKE_SIZE / static_cast<float>(FontAtlas::PADDING);
    // If the padding were an eighth of the bake size, a width of 0.05 em would give 0.4. A text
    // without an outline skips the extra pass.
    if (grow > 0.0f) {
        for (const TextQuad& q : text_.quads()) {
            vec4 rim = text.outline_color();
            // The rim fades with its glyph, so group alpha reaches it too. Quads that are not
            // glyphs have no distance field to grow and get no rim.
            rim.a *= q.color.a;
            if (!q.glyph || !(rim.a > INVISIBLE_ALPHA)) continue;
            out.add_quad(corners_of(q), q.uv_min, q.uv_max, pack_color(rim), true, grow);
        }
    }
    for (const TextQuad& q : text_.quads()) {
        if (!(q.color.a > INVISIBLE_ALPHA)) continue;
        out.add_quad(corners_of(q), q.uv_min, q.uv_max, pack_color(q.color), q.glyph);
    }
}

void UiBuilder::emit_placed_text(const cv::ui::Text& text, UiDrawList& out) {
    const cv::Camera* camera = cv::Camera::main();
    const cv::ui::Text::ScreenPlacement& placement = *text.screen_placement();
    if (!camera) return;
    const vec2 screen(static_cast<float>(width_), static_cast<float>(height_));
    // The world position only decides whether the text is in front of the near plane; where it
    // appears comes from the box alone.
    if (!(camera->world_to_screen(text.transform().position(), screen).z > camera->near_clip())) return;
    const vec4 color = text.color();
    if (!(color.a > INVISIBLE_ALPHA) || !(text.font_size() > 0.0f)) return;
    const glm::vec3 s = text.transform().lossy_scale();
    // Sized by the mean of the screen's sides, as the canvases scale between width and height.
    float pixels_per_unit =
        placement.em * std::sqrt(screen.x * screen.y) * 0.5f * (std::abs(s.x) + std::abs(s.y));
    // An em of 0.05 on 1920 x 1080 gives 0.05 * 1440 = 72 pixels per unit at scale 1. Text of half
    // a pixel or less is dropped, and so are NaN and infinite sizes.
    if (!(pixels_per_unit * text.font_size() > 0.5f) || !std::isfinite(pixels_per_unit)) return;

    // The drawn extent in the text's own units (y up), the outline's rim included.
    TextStyle style;
    style.font_size = text.font_size();
    style.color = color;
    style.alignment = text.alignment();
    style.wrap = false;
    // A measuring pass. The style and the empty rectangle must match what emit_text is given
    // below, or the measured extent would not fit the text drawn.
    text_.layout(text.text(), style, Rect{});
    if (text_.quads().empty()) return;
    vec2 lo(1e30f);
    vec2 hi(-1e30f);
    for (const TextQuad& q : text_.quads()) {
        lo = glm::min(lo, vec2(q.min.x + std::min(q.bottom_shift, q.top_shift), q.min.y));
        hi = glm::max(hi, vec2(q.max.x + std::max(q.bottom_shift, q.top_shift), q.max.y));
    }
    // Glyph quads carry the field's padding beyond the ink; an outline stays within it.
    const vec2 extent = hi - lo;
    const vec2 box_min = placement.box.min * screen;
    const vec2 box_size = glm::max(placement.box.size() * screen, vec2(0.0f));
    if (!(extent.x > 0.0f) || !(extent.y > 0.0f) || !(box_size.x > 0.0f) || !(box_size.y > 0.0f)) return;
    // The box can only shrink the text. An extent of 10 x 2 units at 72 is 720 x 144 pixels; a box
    // of 360 x 200 lowers the factor to 36, giving 360 x 72. That leaves 128 pixels of vertical
    // room, and an align of 0.5 puts 64 of them above.
    pixels_per_unit = std::min({pixels_per_unit, box_size.x / extent.x, box_size.y / extent.y});

    // Pixels, y down: the extent's top-left corner sits at `corner`.
    const vec2 room = box_size - extent * pixels_per_unit;
    const vec2 corner = box_min + room * glm::clamp(placement.align, vec2(0.0f), vec2(1.0f));
    Layout layout;
    // Solved backwards from emit_text's flip, so that lo.x lands on corner.x and hi.y on corner.y.
    // The frame already yields pixels, hence the scale of 1 passed on.
    layout.frame.origin =
        vec2(corner.x - lo.x * pixels_per_unit, screen.y - corner.y - hi.y * pixels_per_unit);
    layout.frame.scale = vec2(pixels_per_unit);
    out.begin_span(&text);
    emit_text(text, layout, 1.0f, color, false, out);
    out.end_span();
}

void UiBuilder::emit_world_texts(UiDrawList& out) {
    if (world_.empty()) return;
    const cv::Camera* camera = cv::Camera::main();
    if (!camera) return;
    const vec2 screen(static_cast<float>(width_), static_cast<float>(height_));
    for (WorldItem& w : world_) w.depth = camera->world_to_screen(w.text->transform().position(), screen).z;
    // Far texts come first so that nearer ones cover them; equal depths keep the order of the
    // walk.
    std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    // Pixels that one metre covers at a depth of one metre. Dividing by 360 both halves the angle
    // and converts degrees. With 60 degrees and 1080 pixels this is about 935, so at 10 metres a
    // metre takes about 94 pixels.
    const float focal = screen.y / (2.0f * std::tan(camera->field_of_view() * PI / 360.0f));
    for (const WorldItem& w : world_) {
        // Tested before the depth is divided by, so texts at or behind the near plane never reach
        // the size calculation.
        if (!(w.depth > camera->near_clip())) continue;
        const cv::ui::Text& text = *w.text;
        vec4 color = text.color();
        if (!(color.a > INVISIBLE_ALPHA)) continue;
        const glm::vec3 s = text.transform().lossy_scale();
        const float size = 0.5f * (std::abs(s.x) + std::abs(s.y));
        const float pixels_per_metre = focal / w.depth * size;
        if (!(pixels_per_metre * text.font_size() > 0.5f) || !std::isfinite(pixels_per_metre)) continue;
        const glm::vec3 p = camera->world_to_screen(text.transform().position(), screen);
        // Laid out in metres around the anchor, then scaled to pixels (y up) on the screen.
        Layout layout;
        // world_to_screen gives y down and emit_text flips y again, so the anchor is turned to y
        // up here and the two flips cancel.
        layout.frame.origin = vec2(p.x, screen.y - p.y);
        layout.frame.scale = vec2(pixels_per_metre);
        out.begin_span(&text);
        emit_text(text, layout, 1.0f, color, false, out);
        out.end_span();
    }
}

}  // namespace cv::render
