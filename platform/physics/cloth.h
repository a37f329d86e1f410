#pragma once
// Cloth: the hoop's net, a tube of nodes hanging from its top ring.
//
// The top ring is anchored: it follows the object's transform before each step (a shaking hoop
// shakes its net). The rest hangs under gravity, held together by stretch, shear and bend links.
// A top ring moved more than 0.3 m in one step was placed, not shaken: the whole net goes along.
// Geometry in the object's local frame: ring 0 is a circle of top_radius around the origin in the
// x-z plane; ring i lies length * i / (rings - 1) below it, its radius going linearly down to
// bottom_radius.
//
// Only the spheres of the listed collider pairs collide with the cloth; every other body passes
// through it. The list is read and written whole; a new list takes effect at the next step. The
// cloth reports no contacts.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/core/scene_object.h"
#include "platform/physics/cloth_sphere_collider_pair.h"

namespace cv {

class PhysicsWorld;
class ClothBody;

struct ClothDef {
    int segments = 12;          // nodes around the tube, at least 3
    int rings = 8;              // rings of nodes, the anchored top ring included, at least 2
    float top_radius = 0.225f;  // metres: the rim's inner radius
    float bottom_radius = 0.15f;
    float length = 0.4f;  // metres from the top ring to the bottom ring
    // kg for the whole cloth; the anchored ring carries none. A net much lighter than the ball gives
    // way to it: drawn in below the ball's size, nets up to about 2 kg let a 0.6 kg ball break
    // through and a 4 kg one holds it. Through the default 0.15 m bottom the ball passes, slowed
    // and turned by 2 kg.
    float mass = 2.0f;
    float stiffness = 0.9f;   // of the links, 0 to 1
    float damping = 0.05f;    // share of node velocity lost per step, 0 to 1
    float friction = 0.2f;    // against the spheres, 0 to 1
    float thickness = 0.01f;  // metres: collision margin around each node
    int iterations = 4;       // position solver passes per step
};

class Cloth : public Component {
public:
    // Out-of-range values are replaced by their defaults, each with an error line.
    explicit Cloth(const ClothDef& def = {});
    ~Cloth() override;

    const ClothDef& def() const { return def_; }

    // The list as last written, with destroyed colliders read as null.
    [[nodiscard]] std::vector<ClothSphereColliderPair> sphere_collider_pairs() const;
    void set_sphere_collider_pairs(std::vector<ClothSphereColliderPair> pairs);
    // The same as writing the list with one pair appended, or with the first pair equal to it
    // (destroyed colliders read as null) taken out, without copying it: balls come and go at the
    // hoop every shot. remove answers whether a pair was found.
    void add_sphere_collider_pair(const ClothSphereColliderPair& pair);
    bool remove_sphere_collider_pair(const ClothSphereColliderPair& pair);

    // World positions, ring by ring: node (ring r, segment s) is at r * segments + s. Updated after
    // each step; valid until the next one. Before the cloth first enters a world: the authored
    // shape in local coordinates.
    std::span<const glm::vec3> node_positions() const { return nodes_; }
    int segments() const { return def_.segments; }
    int rings() const { return def_.rings; }
    // Index triples into node_positions, for drawing the net.
    std::span<const std::uint32_t> triangles() const { return triangles_; }
    bool in_world() const { return body_ != nullptr; }

protected:
    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;

    struct Entry {
        ClothSphereColliderPair pair;
        Lifetime first;
        Lifetime second;
        // The pair as the list reads it: destroyed colliders as null.
        [[nodiscard]] ClothSphereColliderPair read() const {
            return {first.expired() ? nullptr : pair.first, second.expired() ? nullptr : pair.second};
        }
    };

    // Node positions of the authored shape, in the object's local frame.
    glm::vec3 local_node(int ring, int segment) const;

    ClothDef def_;
    std::vector<Entry> entries_;
    std::vector<glm::vec3> nodes_;
    std::vector<std::uint32_t> triangles_;
    bool live_ = false;
    PhysicsWorld* world_ = nullptr;
    ClothBody* body_ = nullptr;
};

}  // namespace cv
