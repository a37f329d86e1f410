#include "platform/core/trail_renderer.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace cv {
namespace {
// Enough for a couple of seconds of a fast ball at 60 frames per second; longer trails grow once.
constexpr std::size_t kReservedPoints = 128;
}  // namespace

TrailRenderer::TrailRenderer() : Renderer(RendererKind::Trail) {}

void TrailRenderer::awake() {
    points_.reserve(kReservedPoints);
}

void TrailRenderer::late_update() {
    sample(scene().engine().clock().time);
}

void TrailRenderer::sample(double now) {
    // Points are in time order, so the expired ones are a prefix.
    const auto alive = std::find_if(points_.begin(), points_.end(), [&](const Point& p) {
        return now - p.time < static_cast<double>(time_);
    });
    points_.erase(points_.begin(), alive);

    if (!emitting_ || time_ <= 0.0f) return;
    const glm::vec3 here = transform().position();
    if (!points_.empty() && glm::distance(points_.back().position, here) < min_vertex_distance_) return;
    points_.push_back(Point{here, now});
}

}  // namespace cv
