#pragma once
// Ribbons that face the camera, built on the CPU each frame: the ball's trails from the points a
// cv::TrailRenderer keeps (platform/core/trail_renderer.h), and the hoop's net as thin strands
// between the cloth's nodes (platform/physics/cloth.h). No GL here.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "platform/core/trail_renderer.h"
#include "platform/render/meshes.h"

namespace cv::render {

// Appends the trail as a strip through its points (oldest first) up to `head` (the object's
// position now), each point `width` and coloured by the trail's start-to-end width and gradient at
// its age (0 at the head, 1 when it expires), times `tint`. Nothing for fewer than two points.
// Returns the number of triangles written.
std::size_t append_trail_ribbon(const TrailRenderer& trail, double now, const glm::vec3& head,
                                const glm::vec4& tint, const glm::vec3& camera_position,
                                std::vector<EffectVertex>& vertices, std::vector<std::uint32_t>& indices);

// A strand from a to b, `width` across, never thinner than `min_width_per_metre` times its
// distance from the camera (so that a far net stays visible instead of flickering). Two triangles.
void append_strand(const glm::vec3& a, const glm::vec3& b, float width, float min_width_per_metre,
                   const glm::vec4& color, const glm::vec3& camera_position,
                   std::vector<EffectVertex>& vertices, std::vector<std::uint32_t>& indices);

// The same with a colour at each end, blended along the strand.
void append_shaded_strand(const glm::vec3& a, const glm::vec3& b, float width, float min_width_per_metre,
                          const glm::vec4& color_a, const glm::vec4& color_b,
                          const glm::vec3& camera_position, std::vector<EffectVertex>& vertices,
                          std::vector<std::uint32_t>& indices);

// The share of the net's colour on the strands at the far side of the tube from the camera.
inline constexpr float kNetFarShade = 0.55f;

// The net's diamond mesh: from each node of a ring to the two nearest nodes of the next ring, and
// round the bottom ring. Nodes are ring by ring (index = ring * segments + segment). A node on the
// camera's side of its ring has the full colour, one on the far side kNetFarShade of it, so the
// tube reads in depth. Returns the number of strands; none when the node count does not match.
std::size_t append_net_strands(std::span<const glm::vec3> nodes, int segments, int rings, float width,
                               float min_width_per_metre, const glm::vec4& color,
                               const glm::vec3& camera_position, std::vector<EffectVertex>& vertices,
                               std::vector<std::uint32_t>& indices);

}  // namespace cv::render
