/*
 * Turns live particles into camera-facing squares: the object's name picks a look, the look picks
 * how the squares blend, and the caller's vertex and index lists grow by one square per visible
 * particle. Nothing is kept between calls, so several systems can append to the same pair of
 * lists.
 */
#include "platform/render/particles.h"

#include <algorithm>

#include "platform/render/names.h"

namespace cv::render {

ParticleLook particle_look_for(std::string_view name) {
    // The first match wins: "FireSpark" burns as fire, and "StarDrop" twinkles instead of falling.
    if (contains_word(name, "fire") || contains_word(name, "flame")) return ParticleLook::Fire;
    for (const std::string_view w : {"spark", "confetti", "upgrade", "rank", "star", "shine"}) {
        if (contains_word(name, w)) return ParticleLook::Sparkle;
    }
    if (contains_word(name, "sweat") || contains_word(name, "drop")) return ParticleLook::Drop;
    return ParticleLook::Puff;
}

bool particle_look_adds_light(ParticleLook look) {
    return look == ParticleLook::Fire || look == ParticleLook::Sparkle;
}

std::size_t append_particle_quads(std::span<const ParticleSystem::Particle> particles, ParticleLook look,
                                  const glm::vec3& right, const glm::vec3& up,
                                  std::vector<EffectVertex>& vertices, std::vector<std::uint32_t>& indices) {
    std::size_t written = 0;
    for (const ParticleSystem::Particle& p : particles) {
        // A lifetime of zero or less counts as fully lived, so the fade below takes the particle
        // out instead of dividing by zero.
        const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        float size = p.size;
        switch (look) {
            case ParticleLook::Fire:
                size *= 1.0f - 0.6f * life;
                break;
            case ParticleLook::Puff:
                size *= 1.0f + 0.8f * life;
                break;
            default:
                break;
        }
        // Fade over the last 40 % of the life.
        const float fade = 1.0f - std::clamp((life - 0.6f) / 0.4f, 0.0f, 1.0f);
        glm::vec4 color = p.color;
        color.a *= fade;
        // Below one step of an 8-bit colour it shows nothing.
        if (color.a < 1.0f / 255.0f || size <= 0.0f) continue;
        const float half = size * 0.5f;
        const glm::vec3 r = right * half;
        const glm::vec3 u = up * half;
        // Indices count from the start of the shared list: with 8 vertices already there, this
        // square's triangles are 8, 9, 10 and 8, 10, 11.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({p.position - r - u, {-1.0f, -1.0f}, color});
        vertices.push_back({p.position + r - u, {1.0f, -1.0f}, color});
        vertices.push_back({p.position + r + u, {1.0f, 1.0f}, color});
        vertices.push_back({p.position - r + u, {-1.0f, 1.0f}, color});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        ++written;
    }
    return written;
}

}  // namespace cv::render
