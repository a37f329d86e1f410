/*
 * Builds small UI scenes for the render tests and measures what the UI pass made of them. A test
 * fills scene_ through the make_ functions and then calls build(), which writes list_. The readers
 * look only at list_, so a later change to the scene stays invisible to them until the next
 * build(). They find a graphic's vertices by its address, through its span, and treat a graphic
 * without a span as having drawn nothing.
 */
#include "tests/render_ui/render_ui_fixture.h"

#include <cmath>

namespace render_ui_test {

const cv::render::UiAtlas& atlas() {
    // The lambda runs on the first call only, and later calls share the finished, constant atlas.
    static const cv::render::UiAtlas built = [] {
        cv::render::UiAtlas a;
        std::string error;
        const bool ok = a.build(cv::render::UiAtlasOptions{}, &error);
        EXPECT_TRUE(ok) << error;
        return a;
    }();
    return built;
}

cv::SceneObject& RenderUiTest::make_canvas(const std::string& name, int sort_order, cv::SceneObject* parent) {
    cv::SceneObject& o = scene_.create_object(name, parent);
    o.set_layer(cv::kUiLayer);
    o.add_component<cv::ui::Canvas>().set_sort_order(sort_order);
    // Width and height weigh equally. At 540 x 960 both are half the reference, so a unit is half
    // a pixel.
    o.add_component<cv::ui::CanvasScaler>().set_match_width_or_height(0.5f);
    o.add_component<cv::ui::RectTransform>();
    return o;
}

cv::SceneObject& RenderUiTest::make_element(cv::SceneObject& parent, const std::string& name, glm::vec2 min,
                                            glm::vec2 max) {
    cv::SceneObject& o = scene_.create_object(name, &parent);
    o.set_layer(cv::kUiLayer);
    auto& rt = o.add_component<cv::ui::RectTransform>();
    // With both anchors on the parent's bottom-left corner, the size delta is the full size and
    // the position an offset from that corner. Corners {100, 200} and {500, 900} give a size of
    // 400 x 700 centred on (300, 550).
    rt.set_anchors({0, 0}, {0, 0});
    rt.set_size_delta(max - min);
    rt.set_anchored_position((min + max) * 0.5f);
    return o;
}

cv::ui::Image& RenderUiTest::make_image(cv::SceneObject& parent, const std::string& name, glm::vec2 min,
                                        glm::vec2 max, const std::string& sprite) {
    auto& image = make_element(parent, name, min, max).add_component<cv::ui::Image>();
    image.set_sprite(sprite);
    return image;
}

cv::ui::Text& RenderUiTest::make_text(cv::SceneObject& parent, const std::string& name, glm::vec2 min,
                                      glm::vec2 max, const std::string& text, float size) {
    auto& t = make_element(parent, name, min, max).add_component<cv::ui::Text>();
    t.set_text(text);
    t.set_font_size(size);
    t.set_raycast_target(false);
    return t;
}

std::vector<cv::render::UiVertex> RenderUiTest::vertices_of(const void* source) const {
    const cv::render::UiSpan* span = list_.span_of(source);
    if (!span) return {};
    const auto first = list_.vertices.begin() + span->first_vertex;
    return {first, first + span->vertex_count};
}

std::vector<Quad> RenderUiTest::quads_of(const void* source) const {
    const auto v = vertices_of(source);
    std::vector<Quad> quads;
    // Four vertices in a row make a quad. Adding 3 to i, rather than subtracting from the unsigned
    // size, keeps an empty list from wrapping around.
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        Quad q;
        q.uv_min = glm::vec2(1e9f);
        q.uv_max = glm::vec2(-1e9f);
        for (std::size_t k = i; k < i + 4; ++k) {
            q.bounds.add(v[k].position);
            q.uv_min = glm::min(q.uv_min, v[k].uv);
            q.uv_max = glm::max(q.uv_max, v[k].uv);
        }
        // Colour and glyph flag are read from the quad's first vertex alone.
        q.color = cv::render::unpack_color(v[i].color);
        q.glyph = v[i].glyph > 0.5f;
        quads.push_back(q);
    }
    return quads;
}

Bounds RenderUiTest::bounds_of(const void* source) const {
    // With no vertices this stays inverted, min at 1e9 and max at -1e9, so its size is negative,
    // not zero.
    Bounds b;
    for (const auto& v : vertices_of(source)) b.add(v.position);
    return b;
}

float RenderUiTest::area_of(const void* source) const {
    const cv::render::UiSpan* span = list_.span_of(source);
    if (!span) return 0.0f;
    const std::uint32_t lo = span->first_vertex;
    const std::uint32_t hi = lo + span->vertex_count;
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < list_.indices.size(); i += 3) {
        const std::uint32_t a = list_.indices[i];
        // A triangle is assigned by its first vertex.
        if (a < lo || a >= hi) continue;
        const glm::vec2 p = list_.vertices[a].position;
        const glm::vec2 q = list_.vertices[list_.indices[i + 1]].position;
        const glm::vec2 r = list_.vertices[list_.indices[i + 2]].position;
        // Half the cross product of two edges, made positive because either winding may occur.
        // Overlapping triangles count twice.
        area += 0.5f * std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
    }
    return area;
}

}  // namespace render_ui_test
