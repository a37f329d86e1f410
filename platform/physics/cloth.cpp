/*
 * Builds the node grid and triangle indices of a tube from a checked definition, and keeps the
 * list of sphere pairs it may collide with. The definition is checked before anything is sized
 * from it, so the loops and divisions below can rely on its ranges. List entries hold a lifetime
 * beside each collider pointer, and reads go through Entry::read, which turns expired ones into
 * null. Enabling and disabling hand the cloth to the physics world and take it back.
 */
#include "platform/physics/cloth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"

namespace cv {
namespace {

template <typename T>
T checked_value(T value, bool usable, T fallback, const char* name) {
    if (usable) return value;
    log::error("cloth: {} {} is not usable: using {}", name, value, fallback);
    return fallback;
}

bool positive(float v) {
    return std::isfinite(v) && v > 0.0f;
}
bool unit(float v) {
    return std::isfinite(v) && v >= 0.0f && v <= 1.0f;
}

// Each field is judged alone, so one bad value falls back to its default and the others stay as
// given. NaN and infinity fail positive and unit. A stiffness of 0 is refused, while a damping or
// friction of 0 is accepted.
ClothDef checked(const ClothDef& d) {
    const ClothDef f;
    ClothDef o;
    o.segments = checked_value(d.segments, d.segments >= 3 && d.segments <= 256, f.segments, "segments");
    o.rings = checked_value(d.rings, d.rings >= 2 && d.rings <= 256, f.rings, "rings");
    o.top_radius = checked_value(d.top_radius, positive(d.top_radius), f.top_radius, "top radius");
    o.bottom_radius =
        checked_value(d.bottom_radius, positive(d.bottom_radius), f.bottom_radius, "bottom radius");
    o.length = checked_value(d.length, positive(d.length), f.length, "length");
    o.mass = checked_value(d.mass, positive(d.mass), f.mass, "mass");
    o.stiffness =
        checked_value(d.stiffness, unit(d.stiffness) && d.stiffness > 0.0f, f.stiffness, "stiffness");
    o.damping = checked_value(d.damping, unit(d.damping), f.damping, "damping");
    o.friction = checked_value(d.friction, unit(d.friction), f.friction, "friction");
    o.thickness = checked_value(d.thickness, positive(d.thickness), f.thickness, "thickness");
    o.iterations =
        checked_value(d.iterations, d.iterations >= 1 && d.iterations <= 64, f.iterations, "iterations");
    return o;
}

}  // namespace

Cloth::Cloth(const ClothDef& def) : def_(checked(def)) {
    const int s_count = def_.segments;
    nodes_.resize(static_cast<std::size_t>(s_count * def_.rings));
    for (int r = 0; r < def_.rings; ++r) {
        for (int s = 0; s < s_count; ++s)
            nodes_[static_cast<std::size_t>(r * s_count + s)] = local_node(r, s);
    }
    // Each of the rings - 1 bands has one quad per segment, and each quad takes two triangles, 6
    // indices. The defaults of 12 segments and 8 rings give 6 * 12 * 7 = 504.
    triangles_.reserve(static_cast<std::size_t>(6 * s_count * (def_.rings - 1)));
    for (int r = 0; r + 1 < def_.rings; ++r) {
        for (int s = 0; s < s_count; ++s) {
            const auto n0 = static_cast<std::uint32_t>(r * s_count + s);
            // The modulo closes the tube: with 12 segments, segment 11 joins segment 0 of the same
            // ring.
            const auto n1 = static_cast<std::uint32_t>(r * s_count + (s + 1) % s_count);
            const auto n2 = n0 + static_cast<std::uint32_t>(s_count);
            const auto n3 = n1 + static_cast<std::uint32_t>(s_count);
            triangles_.insert(triangles_.end(), {n0, n2, n3, n0, n3, n1});
        }
    }
}

Cloth::~Cloth() = default;

// Needs at least 2 rings, or the division is by zero. With the defaults, ring 7 has along = 1, so
// radius 0.15 and y = -0.4; segment 3 of 12 lies a quarter turn round, on the z axis.
glm::vec3 Cloth::local_node(int ring, int segment) const {
    const float along = static_cast<float>(ring) / static_cast<float>(def_.rings - 1);
    const float radius = def_.top_radius + (def_.bottom_radius - def_.top_radius) * along;
    const float angle =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) / static_cast<float>(def_.segments);
    return {radius * std::cos(angle), -def_.length * along, radius * std::sin(angle)};
}

std::vector<ClothSphereColliderPair> Cloth::sphere_collider_pairs() const {
    std::vector<ClothSphereColliderPair> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) {
        out.push_back(e.read());
    }
    return out;
}

void Cloth::set_sphere_collider_pairs(std::vector<ClothSphereColliderPair> pairs) {
    entries_.clear();
    entries_.reserve(pairs.size());
    for (const ClothSphereColliderPair& p : pairs) add_sphere_collider_pair(p);
}

// The lifetimes are taken here, so colliders that are set must still be alive at this call. A null
// side keeps an empty Lifetime.
void Cloth::add_sphere_collider_pair(const ClothSphereColliderPair& pair) {
    Entry e{pair, {}, {}};
    if (pair.first) e.first = pair.first->lifetime();
    if (pair.second) e.second = pair.second->lifetime();
    entries_.push_back(std::move(e));
}

// Compares with what read gives, so an entry whose first collider was destroyed is matched by a
// pair with null first, not by the old pointer. Only the first match goes; a pair added twice
// needs two removals.
bool Cloth::remove_sphere_collider_pair(const ClothSphereColliderPair& pair) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&pair](const Entry& e) { return e.read() == pair; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void Cloth::on_enable() {
    live_ = true;
    if (PhysicsWorld* world = PhysicsWorld::of(*this)) world->add_cloth(*this);
}

void Cloth::on_disable() {
    live_ = false;
    if (world_) world_->remove_cloth(*this);
}

}  // namespace cv
