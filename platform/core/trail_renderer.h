#pragma once
// TrailRenderer: a ribbon behind a moving object (the ball's trails). While it emits, each frame
// after the late hooks' turn it samples its object's world position, adding a point once the
// object has moved min_vertex_distance from the last point; every point lives `time` seconds of
// scaled game time. The drawing pass reads the points; headless they are kept all the same, so the
// game sees the same trail state with or without a window.
//
// Points stay while the object is inactive (they are not aged either); an object reactivated
// somewhere else would draw a streak from its old points, so callers clear() first.
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/gradient.h"
#include "platform/core/renderer.h"

namespace cv {

class TrailRenderer : public Renderer {
public:
    struct Point {
        glm::vec3 position{0.0f};
        double time = 0.0;  // scaled game time when the point was added
    };

    TrailRenderer();

    // Seconds a point lives.
    float time() const { return time_; }
    void set_time(float seconds) { time_ = seconds > 0.0f ? seconds : 0.0f; }
    // Metres the object must move before a new point is added.
    float min_vertex_distance() const { return min_vertex_distance_; }
    void set_min_vertex_distance(float metres) { min_vertex_distance_ = metres > 0.0f ? metres : 0.0f; }
    bool emitting() const { return emitting_; }
    void set_emitting(bool emitting) { emitting_ = emitting; }

    // Width from the head (newest point) to the tail, in metres, and colour along it.
    float start_width() const { return start_width_; }
    float end_width() const { return end_width_; }
    void set_width(float start, float end) {
        start_width_ = start;
        end_width_ = end;
    }
    const Gradient& color() const { return color_; }
    void set_color(const Gradient& gradient) { color_ = gradient; }

    // Drops every point.
    void clear() { points_.clear(); }
    // Oldest first.
    const std::vector<Point>& points() const { return points_; }
    std::size_t position_count() const { return points_.size(); }
    glm::vec3 position(std::size_t i) const {
        return i < points_.size() ? points_[i].position : glm::vec3(0.0f);
    }

    // One sample at game time `now`: expire old points, then add the object's position if it
    // emits and has moved far enough. The frame calls this; tests may too.
    void sample(double now);

protected:
    void awake() override;
    void late_update() override;

private:
    std::vector<Point> points_;
    Gradient color_;
    float time_ = 5.0f;
    float min_vertex_distance_ = 0.1f;
    float start_width_ = 1.0f;
    float end_width_ = 1.0f;
    bool emitting_ = true;
};

}  // namespace cv
