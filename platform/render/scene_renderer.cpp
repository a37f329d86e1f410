// SceneRenderer: map of this file
//   look        the sun, sky and fog colours
//   Impl        GL objects, mesh assets, per-frame lists (reused, so a warm frame allocates nothing)
//   init        shaders, the mesh library's meshes and the fallback box
//   collect     walk the active objects: mesh draws, figures' poses, net, trails, particles
//   passes      shadow map, sky, opaque, transparent, effects, then the picture to framebuffer 0
#include "platform/render/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/animator.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/lifetime.h"
#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/core/particle_system.h"
#include "platform/core/renderer.h"
#include "platform/core/scene.h"
#include "platform/core/trail_renderer.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cloth.h"
#include "platform/render/figure_rig.h"
#include "platform/render/gl_mesh.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/gl_target.h"
#include "platform/render/mesh_library.h"
#include "platform/render/meshes.h"
#include "platform/render/particles.h"
#include "platform/render/shadow.h"
#include "platform/render/trails.h"

namespace cv::render {

namespace {

// ---- look ----

// The sun stands high behind the shooter's left shoulder, so shadows fall ahead and to the right.
// More from the side than from behind: seen from the camera a figure's back, left side and top
// each get a different share of it, instead of all facing the light alike.
const glm::vec3 kToSun = glm::normalize(glm::vec3(-0.55f, 0.78f, -0.3f));
constexpr glm::vec3 kSunColor{0.92f, 0.86f, 0.76f};
constexpr glm::vec3 kSkyAmbient{0.5f, 0.58f, 0.72f};
constexpr glm::vec3 kGroundAmbient{0.4f, 0.31f, 0.24f};
constexpr glm::vec3 kZenith{0.3f, 0.55f, 0.9f};
// Also the clear colour, both of the scene's target and of the window when no target can be had.
constexpr glm::vec3 kHorizon{0.78f, 0.87f, 0.96f};
// Given to the mesh program and the sky program alike, so that far ground and sky work from the
// same fog colour.
constexpr glm::vec3 kFog{0.76f, 0.84f, 0.9f};
constexpr float kFogDensity = 0.0045f;
// The shadow map's reach: a disc this far ahead of the camera, wide enough for the players, the
// hoop and the court's far end seen from behind the shooter.
constexpr float kShadowAhead = 9.0f;
constexpr float kShadowRadius = 16.0f;
// The net's cords: thicker than real ones and never under two pixels, so that the strands in
// front of a ball read over it and the cloth's swing shows on a phone.
constexpr float kNetStrandWidth = 0.016f;
constexpr float kNetStrandMinPixels = 2.0f;
// A basket moves the net's nodes a centimetre or two: too little to see. The net is drawn with its
// swing, its nodes' departure from where they have lately rested (a moving average over about
// kNetRestSeconds), made kNetSwingGain times larger. Only the drawing: the cloth is untouched.
constexpr double kNetRestSeconds = 1.0;
constexpr float kNetSwingGain = 3.0f;
// The one material colour read here; a material without it draws white.
const NameId kBaseColor = name_id("_BaseColor");

// Locations start at -1, which glUniform calls ignore without an error, so a uniform the shader
// does not use needs no special case.
struct MeshProgram {
    GlProgram program;
    GLint view_projection = -1, light_view_projection = -1, model = -1, normal_matrix = -1, bones = -1,
          skinned = -1, base_color = -1, unlit = -1, shadows = -1, shadow_map = -1, shadow_texel = -1,
          shadow_normal_offset = -1, sun_direction = -1, sun_color = -1, sky_color = -1, ground_color = -1,
          camera_position = -1, fog_color = -1, fog_density = -1;
};

struct ShadowProgram {
    GlProgram program;
    GLint light_view_projection = -1, model = -1, bones = -1, skinned = -1;
};

struct SkyProgram {
    GlProgram program;
    GLint inverse_view_projection = -1, sun_direction = -1, zenith = -1, horizon = -1, fog = -1;
};

struct EffectProgram {
    GlProgram program;
    GLint view_projection = -1, style = -1, tint = -1;
};

// box_size above zero on all three axes marks a mesh that add_mesh stretches to its object's box
// collider; zero leaves the mesh at its own size.
struct MeshAsset {
    GlMesh gpu;
    glm::vec3 box_size{0.0f};
    bool skinned = false;
};

// One submesh with one material. The mesh pointer leads into Impl::assets, so that list must not
// reallocate while items exist; the pose is an index because the pose list can grow, and move,
// during collection.
struct DrawItem {
    const MeshAsset* mesh = nullptr;
    glm::mat4 model{1.0f};
    glm::mat3 normal{1.0f};
    glm::vec4 color{1.0f};
    float depth = 0.0f;  // metres in front of the camera, for sorting see-through pieces
    int pose = -1;       // index into the frame's figure poses
    std::uint32_t submesh = 0;
    bool unlit = false;
    bool cast = true;
    bool receive = true;
};

// A run of the shared effect index list, counted in indices and not in bytes. Each run is one draw
// call with its own style and blending.
struct EffectRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    // 0 for the net, 1 for trails, and 1 plus the ParticleLook for particles: 2 for a puff up to 5
    // for a drop.
    int style = 0;
    bool adds_light = false;
};

// The inverse transpose keeps normals at right angles to a surface under uneven scaling: a scale
// of (2, 1, 1) halves a normal's x where the model matrix would double it. The matrix must be
// invertible, so no axis may have zero scale.
glm::mat3 normal_matrix_of(const glm::mat4& m) {
    return glm::transpose(glm::inverse(glm::mat3(m)));
}

}  // namespace

// ---- Impl ----

struct SceneRenderer::Impl {
    bool ready = false;
    Quality quality = Quality::High;
    // Goes with `quality`: set_quality changes the two together, and draw reads this one.
    QualitySettings settings = settings_for(Quality::High);

    MeshProgram mesh_program;
    ShadowProgram shadow_program;
    SkyProgram sky_program;
    EffectProgram effect_program;
    // Bound for the sky, which has no vertex attributes: a core profile refuses to draw without a
    // vertex array object.
    GLuint empty_vao = 0;
    SceneTarget target;
    ShadowMap shadow_map;
    GlDynamicMesh effects;

    // Filled once by init and left at that size, because draw items hold pointers to its elements.
    std::vector<MeshAsset> assets;
    std::unordered_map<std::string, std::size_t> by_name;
    std::size_t box_asset = 0;
    // Names already reported, by kind of fault (unknown mesh, line without a cloth, kind not drawn).
    std::unordered_set<std::string> warned[3];

    // The frame's lists; cleared, never shrunk.
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    std::vector<PosedFigure> poses;
    // Net, trails and particles share these two lists, so a frame needs one upload for all its
    // effects.
    std::vector<EffectVertex> effect_vertices;
    std::vector<std::uint32_t> effect_indices;
    std::vector<EffectRange> effect_ranges;
    std::vector<glm::vec3> net_nodes;  // the nodes as drawn
    // Where a net's nodes have lately rested, for drawing its swing larger; one net per scene is the
    // usual, so a short list.
    struct NetRest {
        // Tells whether the cloth behind `key` is still alive, since a new cloth can get a gone
        // one's address.
        Lifetime cloth;
        // Compared and never followed, so it may outlive its cloth.
        const Cloth* key = nullptr;
        double time = 0.0;
        std::vector<glm::vec3> nodes;
    };
    std::vector<NetRest> net_rests;
    // The result looks into net_nodes, so it holds until the next net is added.
    std::span<const glm::vec3> swung(const Cloth& cloth, std::span<const glm::vec3> nodes);

    // Per frame.
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 view_projection{1.0f};
    glm::mat4 light_view_projection{1.0f};
    glm::vec3 camera_position{0.0f};
    glm::vec3 camera_right{1.0f, 0.0f, 0.0f};
    glm::vec3 camera_up{0.0f, 1.0f, 0.0f};
    float pixel_per_metre_width = 0.0f;  // a pixel's width at 1 m, for the net's strands
    double now = 0.0;
    DrawStats stats;

    // Zero until init makes it, so a renderer that was never set up makes no GL call here.
    // Otherwise the GL context must still be current.
    ~Impl() {
        if (empty_vao != 0) glDeleteVertexArrays(1, &empty_vao);
    }

    bool build_programs(std::string* error);
    void add_asset(std::string name, const MeshData& data);

    void collect(const Scene& scene);
    void visit(const SceneObject& object);
    void add_renderer(const Renderer& renderer);
    void add_mesh(const Renderer& renderer, const MeshAsset& asset);
    void add_net(const Renderer& renderer);
    void add_trail(const TrailRenderer& trail);
    void add_particles(const ParticleSystem& system);
    // True the first time a name is seen for that kind of fault; only then is a line written.
    bool first_time(int kind, const std::string& name);

    void shadow_pass();
    void sky_pass(const glm::mat4& inverse_view_projection);
    void mesh_pass(std::vector<DrawItem>& items, bool see_through);
    void effect_pass();
    void set_mesh_item_uniforms(const MeshProgram& p, const DrawItem& item);
    void draw_item(const DrawItem& item);
};

// Stops at the first program that does not build. Uniform locations are looked up after all four
// have, because a location belongs to a linked program and is not known before.
bool SceneRenderer::Impl::build_programs(std::string* error) {
    if (!mesh_program.program.build(shaders::kMeshVertex, shaders::kMeshFragment, error, "mesh"))
        return false;
    if (!shadow_program.program.build(shaders::kShadowVertex, shaders::kShadowFragment, error, "shadow"))
        return false;
    if (!sky_program.program.build(shaders::kSkyVertex, shaders::kSkyFragment, error, "sky")) return false;
    if (!effect_program.program.build(shaders::kEffectVertex, shaders::kEffectFragment, error, "effect"))
        return false;

    MeshProgram& m = mesh_program;
    m.view_projection = m.program.uniform("u_view_projection");
    m.light_view_projection = m.program.uniform("u_light_view_projection");
    m.model = m.program.uniform("u_model");
    m.normal_matrix = m.program.uniform("u_normal_matrix");
    m.bones = m.program.uniform("u_bones");
    m.skinned = m.program.uniform("u_skinned");
    m.base_color = m.program.uniform("u_base_color");
    m.unlit = m.program.uniform("u_unlit");
    m.shadows = m.program.uniform("u_shadows");
    m.shadow_map = m.program.uniform("u_shadow_map");
    m.shadow_texel = m.program.uniform("u_shadow_texel");
    m.shadow_normal_offset = m.program.uniform("u_shadow_normal_offset");
    m.sun_direction = m.program.uniform("u_sun_direction");
    m.sun_color = m.program.uniform("u_sun_color");
    m.sky_color = m.program.uniform("u_sky_color");
    m.ground_color = m.program.uniform("u_ground_color");
    m.camera_position = m.program.uniform("u_camera_position");
    m.fog_color = m.program.uniform("u_fog_color");
    m.fog_density = m.program.uniform("u_fog_density");

    ShadowProgram& s = shadow_program;
    s.light_view_projection = s.program.uniform("u_light_view_projection");
    s.model = s.program.uniform("u_model");
    s.bones = s.program.uniform("u_bones");
    s.skinned = s.program.uniform("u_skinned");

    SkyProgram& k = sky_program;
    k.inverse_view_projection = k.program.uniform("u_inverse_view_projection");
    k.sun_direction = k.program.uniform("u_sun_direction");
    k.zenith = k.program.uniform("u_zenith_color");
    k.horizon = k.program.uniform("u_horizon_color");
    k.fog = k.program.uniform("u_fog_color");

    EffectProgram& e = effect_program;
    e.view_projection = e.program.uniform("u_view_projection");
    e.style = e.program.uniform("u_style");
    e.tint = e.program.uniform("u_tint");
    return true;
}

// The list's size before the push is the new asset's index, so the name has to be entered first.
// The caller keeps names unique: emplace would leave an existing entry as it is.
void SceneRenderer::Impl::add_asset(std::string name, const MeshData& data) {
    MeshAsset asset;
    asset.gpu.upload(data);
    asset.box_size = data.box_size;
    asset.skinned = data.skinned;
    by_name.emplace(std::move(name), assets.size());
    assets.push_back(std::move(asset));
}

// ---- SceneRenderer ----

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs to delete it.
SceneRenderer::~SceneRenderer() = default;

// Needs a current GL context. A second call after success does nothing; if the programs fail to
// build, `ready` stays false and draw returns empty stats.
cv::Status SceneRenderer::init() {
    Impl& r = *impl_;
    if (r.ready) return {};
    if (std::string error; !r.build_programs(&error)) return cv::Error{std::move(error)};
    const MeshLibrary& library = meshes();
    // Reserved once: draw items point into the list.
    r.assets.reserve(library.size() + 1);
    // The box goes in first, so it has index 0, and a library mesh of the same name is passed over
    // by the check in the loop.
    r.box_asset = r.assets.size();
    r.add_asset(std::string(kFallbackMeshName), build_unit_box_mesh());
    for (const std::string_view name : library.names()) {
        // A repeated name would otherwise upload a mesh that no lookup could reach.
        if (r.by_name.find(std::string(name)) == r.by_name.end())
            r.add_asset(std::string(name), (*library.find(name))());
    }
    glGenVertexArrays(1, &r.empty_vao);
    r.effects.create();
    // Starting sizes, not limits: a busier frame grows a list once and later frames keep the room.
    // Squares take 4 vertices and 6 indices, so 4096 and 6144 both hold 1024 of them.
    r.opaque.reserve(64);
    r.transparent.reserve(16);
    r.poses.reserve(8);
    r.effect_vertices.reserve(4096);
    r.effect_indices.reserve(6144);
    r.effect_ranges.reserve(32);
    r.net_nodes.reserve(256);
    // Set last, so draw does nothing until everything above exists.
    r.ready = true;
    return {};
}

bool SceneRenderer::ready() const {
    return impl_->ready;
}

// Makes no GL call: the next draw fits the target and the shadow map to the new settings.
void SceneRenderer::set_quality(Quality quality) {
    impl_->quality = quality;
    impl_->settings = settings_for(quality);
}

Quality SceneRenderer::quality() const {
    return impl_->quality;
}

// ---- collect ----

bool SceneRenderer::Impl::first_time(int kind, const std::string& name) {
    // `kind` must be 0, 1 or 2, one set for each kind of fault, so a name reported for one can
    // still be reported for another.
    auto& seen = warned[kind];
    if (seen.find(name) != seen.end()) return false;
    seen.insert(name);
    return true;
}

// Expects the view, the camera's position and axes, the pixel width and `now` to be set for this
// frame, because meshes, nets, trails and particles read them as they are added. Vertices and
// indices are cleared together, since the indices count into the vertices.
void SceneRenderer::Impl::collect(const Scene& scene) {
    opaque.clear();
    transparent.clear();
    poses.clear();
    effect_vertices.clear();
    effect_indices.clear();
    effect_ranges.clear();
    for (std::size_t i = 0; i < scene.root_count(); ++i) visit(scene.root(i));
}

// Returning before the children are reached hides the whole subtree under an inactive or destroyed
// object, even where a child is active itself.
void SceneRenderer::Impl::visit(const SceneObject& object) {
    if (object.destroyed() || !object.active_self()) return;
    for (std::size_t i = 0; i < object.component_count(); ++i) {
        const Component& c = object.component(i);
        if (c.destroyed() || !c.enabled()) continue;
        // Asked before Renderer, so a component that is both goes to add_trail and not to the
        // switch on its kind.
        if (const auto* trail = dynamic_cast<const TrailRenderer*>(&c)) {
            add_trail(*trail);
        } else if (const auto* renderer = dynamic_cast<const Renderer*>(&c)) {
            add_renderer(*renderer);
        } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(&c)) {
            // An empty system is left out here, which saves the search through its object's name.
            if (particles->particle_count() > 0) add_particles(*particles);
        }
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) visit(object.child(i));
}

void SceneRenderer::Impl::add_renderer(const Renderer& renderer) {
    switch (renderer.kind()) {
        case RendererKind::Mesh:
        case RendererKind::SkinnedMesh: {
            // The warning comes once per mesh name, however many objects use it; the box is still
            // drawn for each of them in each frame.
            const auto found = by_name.find(renderer.mesh());
            if (found == by_name.end()) {
                if (first_time(0, renderer.mesh()))
                    log::warn("Renderer on '{}': there is no mesh called '{}'; drawing a box instead.",
                              renderer.object().name(), renderer.mesh());
                add_mesh(renderer, assets[box_asset]);
            } else {
                add_mesh(renderer, assets[found->second]);
            }
            return;
        }
        case RendererKind::Line:
            if (renderer.mesh() == "net") {
                add_net(renderer);
            } else {
                if (first_time(1, renderer.mesh()))
                    log::warn("Line renderer '{}' on '{}': only the net's lines are drawn; leaving it out.",
                              renderer.mesh(), renderer.object().name());
            }
            return;
        case RendererKind::Trail:
        case RendererKind::Sprite:
            if (first_time(2, renderer.object().name()))
                log::warn("Renderer on '{}': sprite renderers are not drawn; leaving it out.",
                          renderer.object().name());
            return;
    }
}

// Adds one item per submesh. The matrices, depth and pose are worked out once and shared by them;
// the colour and the unlit flag come from each submesh's own material.
void SceneRenderer::Impl::add_mesh(const Renderer& renderer, const MeshAsset& asset) {
    const SceneObject& object = renderer.object();
    glm::mat4 model = object.transform().local_to_world();
    if (asset.box_size.x > 0.0f && asset.box_size.y > 0.0f && asset.box_size.z > 0.0f) {
        // Box pieces take their size from their collider, as the content sizes them.
        if (const auto* box = object.get_component<BoxCollider>()) {
            // The matrices apply from right to left: first the mesh is scaled to the collider,
            // then moved to its centre, so the centre stays in the object's units. A mesh box 0.5
            // wide under a collider 2 wide is scaled by 4.
            model = glm::translate(model, box->center());
            model = glm::scale(model, box->size() / asset.box_size);
        }
    }
    int pose = -1;
    if (asset.skinned) {
        // The search goes up first, then down, so the Animator may sit on either side of the mesh
        // in the hierarchy.
        const Animator* animator = object.get_component_in_parent<Animator>();
        if (!animator) animator = object.get_component_in_children<Animator>();
        FigurePose figure;
        // An Animator without a controller is treated like none. The idle below repeats every 3
        // seconds: at now = 7.5 its phase is 0.5.
        if (animator && animator->controller()) {
            const std::string& state = animator->current_state_name();
            const std::string& clip = animator->current_clip_name();
            const FigureAction action = figure_action_for(state, clip);
            figure =
                figure_pose(action, animator->current_normalized_time(), figure_gesture_variant(state, clip));
        } else {
            // No animator: a slow breathing idle, so a figure never freezes.
            figure = figure_pose(FigureAction::Idle, static_cast<float>(std::fmod(now / 3.0, 1.0)));
        }
        // The pose is filled in place and kept by index: a reference to it could dangle once the
        // next figure makes the list grow.
        poses.emplace_back();
        pose_figure(figure, poses.back());
        pose = static_cast<int>(poses.size() - 1);
    }
    // Taken after the collider's scale went in, since uneven scaling bends normals too.
    const glm::mat3 normal = normal_matrix_of(model);
    // View space looks down -z, so the sign is turned to make distances ahead positive. model[3]
    // is the origin of the object, or the centre of its box, so sorting goes by one point per
    // object.
    const float depth = -(view * model[3]).z;
    const auto& materials = renderer.materials();
    for (std::size_t s = 0; s < asset.gpu.submesh_count(); ++s) {
        // A missing slot draws with the last material there is, or white.
        const Material* material = nullptr;
        // Three submeshes with two materials use slots 0, 1 and 1. A slot may hold null, which
        // draws white and lit.
        if (!materials.empty()) material = materials[std::min(s, materials.size() - 1)].get();
        DrawItem item;
        item.mesh = &asset;
        item.model = model;
        item.normal = normal;
        item.color =
            material && material->has_color(kBaseColor) ? material->get_color(kBaseColor) : glm::vec4(1.0f);
        item.unlit = material && material->shader() == "unlit";
        item.depth = depth;
        item.pose = pose;
        item.submesh = static_cast<std::uint32_t>(s);
        item.cast = renderer.cast_shadows();
        item.receive = renderer.receive_shadows();
        // Decides more than blending: opaque items write depth and can cast shadows, see-through
        // ones do neither. An alpha of 0.999 or more counts as opaque.
        if (item.color.a < 0.999f) {
            transparent.push_back(item);
        } else {
            opaque.push_back(item);
        }
    }
}

// Effect vertices are drawn without a model matrix, so the nodes must be in world space by the
// time the strands are built.
void SceneRenderer::Impl::add_net(const Renderer& renderer) {
    const SceneObject& object = renderer.object();
    const Cloth* cloth = object.get_component<Cloth>();
    if (!cloth) {
        if (first_time(1, object.name()))
            log::warn("Net renderer on '{}' has no cloth on its object; leaving it out.", object.name());
        return;
    }
    const Material* material = renderer.shared_material().get();
    const glm::vec4 color =
        material && material->has_color(kBaseColor) ? material->get_color(kBaseColor) : glm::vec4(1.0f);
    // The index count before and after the append gives this net's range. Trails and particles do
    // the same.
    const auto first = static_cast<std::uint32_t>(effect_indices.size());
    std::span<const glm::vec3> nodes = cloth->node_positions();
    // The authored shape is drawn without the enlarged swing, and it leaves no entry in net_rests.
    if (!cloth->in_world()) {
        // Not stepped yet: the authored shape, in the object's frame.
        const glm::mat4 m = object.transform().local_to_world();
        net_nodes.clear();
        for (const glm::vec3& p : nodes) net_nodes.emplace_back(m * glm::vec4(p, 1.0f));
        nodes = net_nodes;
    } else {
        nodes = swung(*cloth, nodes);
    }
    // The minimum width is that of two pixels at 1 m; the camera's position lets the strands be
    // measured against their distance.
    append_net_strands(nodes, cloth->segments(), cloth->rings(), kNetStrandWidth,
                       pixel_per_metre_width * kNetStrandMinPixels, color, camera_position, effect_vertices,
                       effect_indices);
    const auto count = static_cast<std::uint32_t>(effect_indices.size()) - first;
    // Style 0 with ordinary blending; an empty range would cost a draw call for nothing.
    if (count > 0) effect_ranges.push_back({first, count, 0, false});
}

// Keeps a slowly following rest position for each node and returns the nodes pushed further from
// it. The cloth's own nodes are read, not changed.
std::span<const glm::vec3> SceneRenderer::Impl::swung(const Cloth& cloth, std::span<const glm::vec3> nodes) {
    auto it =
        std::find_if(net_rests.begin(), net_rests.end(), [&](const NetRest& r) { return r.key == &cloth; });
    // An expired lifetime means another cloth now has this address. A changed node count needs a
    // fresh start as well, because the loop below pairs nodes by index.
    if (it == net_rests.end() || it->cloth.expired() || it->nodes.size() != nodes.size()) {
        // A net first drawn (or a new one in a gone one's place) rests where it is.
        if (it == net_rests.end()) it = net_rests.insert(net_rests.end(), NetRest{});
        // With the time set to `now` and the rest equal to the nodes, a net's first frame shows it
        // exactly as it is.
        it->cloth = cloth.lifetime();
        it->key = &cloth;
        it->time = now;
        it->nodes.assign(nodes.begin(), nodes.end());
    }
    // Taken after the insertion, which may move the list's elements.
    NetRest& rest = *it;
    // A jump in time (a new level, a long pause) settles the rest at once.
    const double elapsed = std::clamp(now - rest.time, 0.0, kNetRestSeconds);
    // Drawing twice at the same time gives an elapsed time of zero, which leaves the rest where it
    // is.
    rest.time = now;
    // An exponential share makes the average follow at the same speed at any frame rate: about
    // 0.0165 for a 60th of a second, and two such steps equal one of a 30th.
    const auto follow = static_cast<float>(1.0 - std::exp(-elapsed / kNetRestSeconds));
    net_nodes.clear();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The rest moves first and the swing is measured from its new place. With a rest at 0, a
        // node at 0.02 m and a share of 0.0165, the rest goes to 0.0003 and the node is drawn at
        // about 0.059 m.
        rest.nodes[i] += (nodes[i] - rest.nodes[i]) * follow;
        net_nodes.push_back(rest.nodes[i] + (nodes[i] - rest.nodes[i]) * kNetSwingGain);
    }
    return net_nodes;
}

// The object's present position goes in beside the stored trail, and the material's tint is passed
// to the ribbon, so effect_pass can leave its own tint white.
void SceneRenderer::Impl::add_trail(const TrailRenderer& trail) {
    const Material* material = trail.shared_material().get();
    const glm::vec4 tint =
        material && material->has_color(kBaseColor) ? material->get_color(kBaseColor) : glm::vec4(1.0f);
    const auto first = static_cast<std::uint32_t>(effect_indices.size());
    append_trail_ribbon(trail, now, trail.transform().position(), tint, camera_position, effect_vertices,
                        effect_indices);
    const auto count = static_cast<std::uint32_t>(effect_indices.size()) - first;
    if (count > 0) effect_ranges.push_back({first, count, 1, false});
}

// The squares are spanned by this frame's camera axes. A system whose particles have all faded
// adds no indices and therefore no range.
void SceneRenderer::Impl::add_particles(const ParticleSystem& system) {
    const ParticleLook look = particle_look_for(system.object().name());
    const auto first = static_cast<std::uint32_t>(effect_indices.size());
    append_particle_quads(system.particles(), look, camera_right, camera_up, effect_vertices, effect_indices);
    const auto count = static_cast<std::uint32_t>(effect_indices.size()) - first;
    if (count > 0)
        effect_ranges.push_back({first, count, 1 + static_cast<int>(look), particle_look_adds_light(look)});
}

// ---- passes ----

void SceneRenderer::Impl::set_mesh_item_uniforms(const MeshProgram& p, const DrawItem& item) {
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(p.normal_matrix, 1, GL_FALSE, glm::value_ptr(item.normal));
    glUniform4fv(p.base_color, 1, glm::value_ptr(item.color));
    glUniform1i(p.unlit, item.unlit ? 1 : 0);
    // The level, the item and the map must all agree. The size test covers a map that could not be
    // made although the level asks for shadows.
    glUniform1i(p.shadows, settings.shadows && item.receive && shadow_map.size() > 0 ? 1 : 0);
    // A pose of -1 marks a rigid mesh. The skinned flag is set both ways, because a uniform keeps
    // its value from the item drawn before.
    if (item.pose >= 0) {
        glUniform1i(p.skinned, 1);
        // Uploads kFigureBoneCount matrices starting at the first, so a pose must hold that many
        // in one unbroken array.
        glUniformMatrix4fv(p.bones, kFigureBoneCount, GL_FALSE,
                           glm::value_ptr(poses[static_cast<std::size_t>(item.pose)].bones[0]));
    } else {
        glUniform1i(p.skinned, 0);
    }
}

// Shared by the shadow and mesh passes, so an opaque item that casts a shadow counts twice in the
// stats.
void SceneRenderer::Impl::draw_item(const DrawItem& item) {
    item.mesh->gpu.bind();
    item.mesh->gpu.draw_submesh(item.submesh);
    stats.draw_calls += 1;
    stats.triangles += item.mesh->gpu.submesh_triangles(item.submesh);
}

// Draws the casting items' depth as the sun sees them. It needs this frame's collected lists and
// light_view_projection, and must run before mesh_pass reads the map.
void SceneRenderer::Impl::shadow_pass() {
    shadow_map.begin();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Both sides of a surface go into the map, so open or thin meshes cast a shadow whichever side
    // faces the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the sun, more on steep slopes, so that a lit
    // surface does not shade itself in stripes.
    glPolygonOffset(1.5f, 3.0f);
    const ShadowProgram& p = shadow_program;
    p.program.use();
    glUniformMatrix4fv(p.light_view_projection, 1, GL_FALSE, glm::value_ptr(light_view_projection));
    const auto cast = [&](const DrawItem& item) {
        if (!item.cast) return;
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
        if (item.pose >= 0) {
            glUniform1i(p.skinned, 1);
            glUniformMatrix4fv(p.bones, kFigureBoneCount, GL_FALSE,
                               glm::value_ptr(poses[static_cast<std::size_t>(item.pose)].bones[0]));
        } else {
            glUniform1i(p.skinned, 0);
        }
        draw_item(item);
    };
    // See-through items are left out: the map holds depth alone and would give them a full, solid
    // shadow.
    for (const DrawItem& item : opaque) cast(item);
    // Left on, the offset would shift the depth of the filled triangles in the passes that follow.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::Impl::sky_pass(const glm::mat4& inverse_view_projection) {
    // At the far plane, where nothing was drawn.
    glEnable(GL_DEPTH_TEST);
    // The cleared depth is the far plane's own value, so the sky passes where the two are equal;
    // GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    const SkyProgram& p = sky_program;
    p.program.use();
    glUniformMatrix4fv(p.inverse_view_projection, 1, GL_FALSE, glm::value_ptr(inverse_view_projection));
    glUniform3fv(p.sun_direction, 1, glm::value_ptr(kToSun));
    glUniform3fv(p.zenith, 1, glm::value_ptr(kZenith));
    glUniform3fv(p.horizon, 1, glm::value_ptr(kHorizon));
    glUniform3fv(p.fog, 1, glm::value_ptr(kFog));
    // Three vertices without attributes: the vertex shader can tell them apart by their number
    // alone.
    glBindVertexArray(empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // mesh_pass and effect_pass set no depth function of their own, so GL_LESS has to be back
    // before the see-through meshes.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    stats.draw_calls += 1;
    stats.triangles += 1;
}

// Runs once for the opaque list and once for the see-through one, with the sky in between. It sets
// its program and its culling, blending and depth-write state afresh, so neither run relies on
// what the sky left.
void SceneRenderer::Impl::mesh_pass(std::vector<DrawItem>& items, bool see_through) {
    const MeshProgram& p = mesh_program;
    p.program.use();
    glUniformMatrix4fv(p.view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniformMatrix4fv(p.light_view_projection, 1, GL_FALSE, glm::value_ptr(light_view_projection));
    glUniform3fv(p.sun_direction, 1, glm::value_ptr(kToSun));
    glUniform3fv(p.sun_color, 1, glm::value_ptr(kSunColor));
    glUniform3fv(p.sky_color, 1, glm::value_ptr(kSkyAmbient));
    glUniform3fv(p.ground_color, 1, glm::value_ptr(kGroundAmbient));
    glUniform3fv(p.camera_position, 1, glm::value_ptr(camera_position));
    glUniform3fv(p.fog_color, 1, glm::value_ptr(kFog));
    glUniform1f(p.fog_density, kFogDensity);
    // The sampler reads texture unit 0, the unit the map is bound to below.
    glUniform1i(p.shadow_map, 0);
    // With shadows at High a texel is 32 m / 2048, about 1.6 cm, so the offset below comes to 3.1
    // cm; at Medium's 1024 it is 6.3 cm. Without a map both are zero, which avoids a division by
    // zero.
    const float texel = shadow_map.size() > 0 ? 1.0f / static_cast<float>(shadow_map.size()) : 0.0f;
    glUniform2f(p.shadow_texel, texel, texel);
    // Two of the map's texels, in metres (the map spans twice kShadowRadius): enough that a sloped
    // surface's neighbouring texels, which the filter reads, lie behind it.
    glUniform1f(p.shadow_normal_offset, 2.0f * kShadowRadius * 2.0f * texel);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, settings.shadows ? shadow_map.texture() : 0);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Meshes wind counter-clockwise in the world's frame; the camera's view mirrors it (the
    // world is authored left-handed), so front faces reach the screen clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    if (see_through) {
        // Farthest first, because each piece blends over what is already there. Submeshes of one
        // object share a depth, and std::sort promises no order among equals.
        std::sort(items.begin(), items.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
        glEnable(GL_BLEND);
        // Alpha has its own factors so that a filled picture stays filled: over an alpha of 1, a
        // piece of 0.5 gives 0.5 + 1 * 0.5 = 1. Blending it like the colour would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is tested but not written, so a see-through piece does not hide the effects drawn
        // after it.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    for (const DrawItem& item : items) {
        set_mesh_item_uniforms(p, item);
        draw_item(item);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Comes after the meshes, whose depth hides the effects behind them.
void SceneRenderer::Impl::effect_pass() {
    if (effect_ranges.empty()) return;
    // One upload serves every range; the loop then changes just the blending and the style.
    effects.update(effect_vertices, effect_indices);
    const EffectProgram& p = effect_program;
    p.program.use();
    glUniformMatrix4fv(p.view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
    // White leaves the colours as they are, since materials' tints and particles' colours went
    // into the geometry.
    glUniform4f(p.tint, 1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    // Effects are hidden by solid things but do not cut holes in each other where they overlap.
    glDepthMask(GL_FALSE);
    // Ribbons and strands can turn either side to the camera.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    effects.bind();
    // Ranges are drawn in the order the scene was walked, not by distance.
    for (const EffectRange& range : effect_ranges) {
        if (range.adds_light) {
            // Adds the effect's light to what is behind and leaves the target's alpha alone: a
            // half-clear glow adds half its colour and darkens nothing.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glUniform1i(p.style, range.style);
        effects.draw(range.first, range.count);
        stats.draw_calls += 1;
        stats.triangles += range.count / 3;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Runs the frame in a fixed order: fit the targets, set the camera, collect, draw shadows, then
// opaque meshes, sky, see-through meshes and effects, and show the result. Collection depends on
// the camera values, and the passes depend on the collected lists.
DrawStats SceneRenderer::draw(const Scene& scene, int width, int height) {
    Impl& r = *impl_;
    if (!r.ready || width <= 0 || height <= 0) return {};
    r.stats = {};

    const QualitySettings& q = r.settings;
    const float scale = std::clamp(q.resolution_scale, 0.1f, 1.0f);
    // A 1920 by 1080 window at 0.75 is drawn at 1440 by 810. The lower bound of one pixel keeps a
    // tiny window from rounding to an empty target.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    if (!r.target.ensure(w, h, q.msaa_samples)) {
        // No off-screen target on this device: clear to the horizon and let the UI draw on.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return r.stats;
    }
    if (q.shadows) {
        // When no map can be made the frame goes on without shadows: the tests on size() skip the
        // shadow pass and switch the lookups off.
        if (!r.shadow_map.resize(q.shadow_map_size)) r.shadow_map.release();
    } else if (r.shadow_map.size() > 0) {
        r.shadow_map.release();
    }

    // The camera, or a person's eye over the middle of the court looking at the far end.
    const Camera* camera = Camera::main();
    // Taken from the window and not from the rounded target, so the picture keeps its proportions
    // once it is stretched to fit.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    float fov = 60.0f;
    if (camera) {
        r.view = camera->view_matrix();
        r.projection = camera->projection_matrix(aspect);
        r.camera_position = camera->transform().position();
        r.camera_right = camera->transform().right();
        r.camera_up = camera->transform().up();
        fov = camera->field_of_view();
    } else {
        r.camera_position = glm::vec3(0.0f, 1.7f, -6.0f);
        // The flip turns the world's forward +z into GL's -z. A point at z = 4 is 10 m ahead of
        // this eye at z = -6 and gets a view z of -10.
        r.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) *
                 glm::inverse(glm::translate(glm::mat4(1.0f), r.camera_position));
        r.projection = glm::perspective(glm::radians(fov), aspect, 0.1f, 300.0f);
        r.camera_right = {1.0f, 0.0f, 0.0f};
        r.camera_up = {0.0f, 1.0f, 0.0f};
    }
    r.view_projection = r.projection * r.view;
    // Uses the target's height, so the net's two pixels are pixels as drawn, before scaling up. At
    // 60 degrees and 1080 rows a pixel spans 1.155 / 1080, about 0.00107 m at 1 m, so two reach
    // the cord width of 0.016 m about 7.5 m away.
    r.pixel_per_metre_width = 2.0f * std::tan(glm::radians(fov) * 0.5f) / static_cast<float>(h);
    r.now = scene.engine().clock().time;

    // Without a camera the lists still hold an earlier frame's items, so the mesh and effect
    // passes below need the same test. The sky alone is drawn then.
    if (camera) r.collect(scene);

    if (q.shadows && r.shadow_map.size() > 0 && camera) {
        // The map covers the ground the camera looks over, not the whole park: sharper shadows
        // for the same texels. The centre moves in whole texels (shadow.h), so edges hold still.
        glm::vec3 ahead = camera->transform().forward();
        // Flattened to the ground, so tilting the camera does not change how far ahead the map
        // reaches.
        ahead.y = 0.0f;
        // A camera looking straight up or down leaves almost no length here, and normalizing that
        // would give NaN; +z stands in for it.
        ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0.0f, 0.0f, 1.0f);
        // The height is fixed at 1 m, so the covered disc stays near the ground when the camera
        // rises.
        const glm::vec3 centre =
            glm::vec3(r.camera_position.x, 1.0f, r.camera_position.z) + ahead * kShadowAhead;
        // kToSun points at the sun, so it is negated to give the way the light travels.
        r.light_view_projection = light_view_projection(-kToSun, centre, kShadowRadius, r.shadow_map.size());
        r.shadow_pass();
    }

    // Bound after the shadow pass, which draws into its own map.
    r.target.bind();
    // glClear obeys the scissor box and the colour and depth masks, so settings left from
    // elsewhere could keep part of the old picture.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);
    // Opaque meshes come before the sky, so the sky is shaded just where they left gaps.
    // See-through meshes and effects come after it, because they must blend over the finished sky.
    if (camera) r.mesh_pass(r.opaque, false);
    r.sky_pass(glm::inverse(r.view_projection));
    if (camera) {
        r.mesh_pass(r.transparent, true);
        r.effect_pass();
    }

    // Brings the picture to the window's full size, whatever resolution the level drew it at.
    r.target.present(width, height);
    // From here on the GL state is put back to plain values, so whatever draws on top starts in
    // the window's framebuffer with a full viewport and without depth test, blending or culling.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Undoes the clockwise setting from mesh_pass and returns to GL's default.
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glUseProgram(0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return r.stats;
}

}  // namespace cv::render
