#pragma once
// Meshes as plain vertex and index lists, and the builder of the primitives they are made of
// (boxes, cylinders, spheres, tubes, painted floor shapes). No GL here, so shapes are built and
// unit-tested headless; gl_mesh.h uploads them. What a court or a rim is, the content says
// (content/shapes), registering its builders by name in the mesh library (mesh_library.h).
//
// Conventions: metres, y up, the object's forward +z. Triangles wind counter-clockwise seen from
// the side their normal points to (cross(b - a, c - a) along the normal). Each vertex carries a
// paint: the drawn colour is mix(material's _BaseColor, paint.rgb, paint.a), so court lines stay
// white whatever the court's material, and a piece without paint takes its material's colour.
// Sub-mesh i is drawn with the renderer's material slot i.
//
// Box-shaped pieces (a backboard, the unknown-mesh box) are built at a nominal size (box_size) and
// stretched to the BoxCollider of the object that shows them, the way the content sizes them: the
// colliders carry the size and the transforms stay unscaled.
//
// Map: MeshData and MeshBuilder (shape helpers), then the renderer's own fallback box.
// EffectVertex is the vertex of the geometry rebuilt each frame facing the camera (particles.h,
// trails.h).
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cv::render {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 paint{0.0f};  // rgb, and how much of it replaces the material colour
    float bone = 0.0f;      // skinned meshes: the figure bone the vertex follows
};

struct EffectVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};  // particles: corner in [-1, 1]²; ribbons: (age along, -1 or 1 across)
    glm::vec4 color{1.0f};
};

struct SubMesh {
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
};

// A named index range, for tests and diagnostics ("lines", "slab", "seams").
struct MeshPart {
    std::string name;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    std::vector<SubMesh> submeshes;      // at least one once built
    std::vector<MeshPart> parts;
    glm::vec3 box_size{0.0f};  // nominal box to stretch to a BoxCollider; zero when not box-shaped
    bool skinned = false;      // positions are in the space of their bone (figure.h)

    [[nodiscard]] std::size_t triangle_count() const { return indices.size() / 3; }
    [[nodiscard]] const MeshPart* part(std::string_view name) const;
};

// Appends shapes to a MeshData. Every shape goes into the current sub-mesh with the current paint,
// bone and transform.
class MeshBuilder {
public:
    explicit MeshBuilder(MeshData& out);

    // Closes the current sub-mesh (if it has triangles) and starts the next one.
    void next_submesh();
    // Starts / ends a named part over the indices added in between.
    void begin_part(std::string name);
    void end_part();

    void set_paint(const glm::vec4& paint) { paint_ = paint; }
    void set_bone(int bone) { bone_ = static_cast<float>(bone); }
    // Applied to the positions (and normals) of the shapes added after it.
    void set_transform(const glm::mat4& transform);

    std::uint32_t vertex(const glm::vec3& position, const glm::vec3& normal);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // A flat triangle / quad with its own vertices; the corners wind counter-clockwise seen from
    // the front.
    void flat_triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void flat_quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);

    // A closed, flat-shaded box, axis-aligned in the builder's transform.
    void box(const glm::vec3& centre, const glm::vec3& size);
    // A closed, flat-shaded frustum of a box along +y: bottom face size (x, z) at `base`, top face
    // size at base + (0, height, 0). A negative height builds downwards.
    void tapered_box(const glm::vec3& base, glm::vec2 bottom, glm::vec2 top, float height);
    // A closed cylinder along +y from `base`, `sides` around; flat sides when `smooth` is false.
    void cylinder(const glm::vec3& base, float radius_bottom, float radius_top, float height, int sides,
                  bool smooth);
    // A closed sphere of slices x stacks quads (triangles at the poles).
    void sphere(const glm::vec3& centre, float radius, int slices, int stacks, bool smooth);
    // A closed tube of `sides` around a closed curve of points. The tube's frame turns about
    // `radial_of(point)`: for seams on a ball, the direction away from the ball's centre.
    void closed_tube(std::span<const glm::vec3> curve, float radius, int sides, const glm::vec3& centre);
    // A torus around the y axis (the rim): ring radius to the tube's centre line.
    void torus(const glm::vec3& centre, float ring_radius, float tube_radius, int ring_segments,
               int tube_sides);

    // Flat painted shapes lying on the plane y = `y` (facing up): a strip between two points of
    // that plane, an arc of a ring around `centre` from angle a0 to a1 (radians, 0 along +x towards
    // +z), and a filled rectangle.
    void floor_strip(glm::vec2 from, glm::vec2 to, float width, float y);
    void floor_arc(glm::vec2 centre, float radius, float a0, float a1, float width, float y, int segments);
    void floor_rect(glm::vec2 min, glm::vec2 max, float y);

    // Ends the last sub-mesh; call once when done.
    void finish();

private:
    MeshData* out_;
    glm::mat4 transform_{1.0f};
    glm::mat3 normal_transform_{1.0f};
    glm::vec4 paint_{0.0f};
    float bone_ = 0.0f;
    std::uint32_t submesh_start_ = 0;
    std::string part_name_;
    std::uint32_t part_start_ = 0;
    bool in_part_ = false;
};

// Lift of painted layers above the surface they lie on, so that depth tests keep them in front.
inline constexpr float kPaintLift = 0.003f;

// The renderer's fallback for a mesh name nobody registered: a unit box, stretched to the
// object's BoxCollider when it has one.
[[nodiscard]] MeshData build_unit_box_mesh();

}  // namespace cv::render
