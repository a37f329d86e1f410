#pragma once
// Particles as camera-facing squares (billboards), built on the CPU each frame from the live
// particles a cv::ParticleSystem keeps (platform/core/particle_system.h: the simulation runs
// headless; this only reads particles()). No GL here.
//
// A system's look comes from its object's name, as the content names them: "fire" glows and adds
// light, "spark"/"confetti"/"upgrade"/"rank"/"star" twinkle as stars and add light, "sweat"/"drop"
// fall as drops, anything else (dust) is a soft puff.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/particle_system.h"
#include "platform/render/meshes.h"

namespace cv::render {

enum class ParticleLook : int { Puff = 1, Fire = 2, Sparkle = 3, Drop = 4 };

[[nodiscard]] ParticleLook particle_look_for(std::string_view object_name);
// Fire and sparkles add light; puffs and drops blend over what is behind.
[[nodiscard]] bool particle_look_adds_light(ParticleLook look);

// Appends 4 vertices and 6 indices per particle: a square of the particle's size around its
// position, spanned by the camera's right and up (unit vectors), faded out over the last part of
// its life. Returns the number of particles written.
std::size_t append_particle_quads(std::span<const ParticleSystem::Particle> particles, ParticleLook look,
                                  const glm::vec3& camera_right, const glm::vec3& camera_up,
                                  std::vector<EffectVertex>& vertices, std::vector<std::uint32_t>& indices);

}  // namespace cv::render
