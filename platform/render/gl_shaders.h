/*
 * Holds the GLSL text of four vertex and fragment pairs: meshes, the shadow pass, the sky and
 * effects. The shadow pass writes depth through u_light_view_projection, and the mesh pass
 * projects with the same uniform to look that depth up, so both need the same light matrix, model
 * matrix and bones in a frame or shadows drift off their casters. The sky relies on the depth the
 * meshes left. Within a pair, the `out` names of the vertex stage must match the `in` names of the
 * fragment stage.
 */
#pragma once
// The scene's shader sources, without a version line (gl_program.h prepends it), in the subset
// GLSL 3.30 core and GLSL ES 3.00 share.
namespace cv::render::shaders {

// The shaders spell this size out as u_bones[16], because a raw string cannot see the constant;
// change the three places together. The bone index arrives as a float and is rounded with + 0.5,
// so an interpolated 2.9997 still picks bone 3, and it must stay below 16.
inline constexpr int kMaxBones = 16;

// Lit and unlit meshes, rigid or skinned (one bone per vertex), with the sun's shadow and fog.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_paint;
layout(location = 3) in float a_bone;
uniform mat4 u_view_projection;
uniform mat4 u_light_view_projection;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_bones[16];
uniform int u_skinned;
uniform float u_shadow_normal_offset;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_paint;
out vec4 v_light_space;
void main() {
    vec4 local = vec4(a_position, 1.0);
    vec3 normal = a_normal;
    if (u_skinned != 0) {
        mat4 bone = u_bones[int(a_bone + 0.5)];
        local = bone * local;
        normal = mat3(bone) * normal;
    }
    vec4 world = u_model * local;
    v_world = world.xyz;
    v_normal = u_normal_matrix * normal;
    v_paint = a_paint;
    // Looked up a little off the surface along its normal: no self-shadowing on slopes, without
    // the depth bias that would lift shadows off their casters' feet.
    vec3 lift = normalize(v_normal) * u_shadow_normal_offset;
    v_light_space = u_light_view_projection * vec4(world.xyz + lift, 1.0);
    gl_Position = u_view_projection * world;
}
)";

// The 3 x 3 tent weighs corners 1, edges 2 and the centre 4, which add up to 16: corners summing
// to 2, edges to 2 and a centre of 0.5 give (2 + 4 + 2) / 16 = 0.5. The rim fade starts at map
// coordinate 0.925 (or 0.075), where abs(p * 2 - 1) is 0.85. Faces turned from the sun skip the
// shadow lookups. The alpha of v_paint chooses between base colour and vertex paint, while the
// output alpha comes from u_base_color alone.
inline constexpr const char* kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_paint;
in vec4 v_light_space;
uniform vec4 u_base_color;
uniform int u_unlit;
uniform int u_shadows;
uniform highp sampler2DShadow u_shadow_map;
uniform vec2 u_shadow_texel;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_sky_color;
uniform vec3 u_ground_color;
uniform vec3 u_camera_position;
uniform vec3 u_fog_color;
uniform float u_fog_density;
out vec4 o_color;

float shadow_tap(vec3 p, vec2 offset) {
    return texture(u_shadow_map, vec3(p.xy + offset * u_shadow_texel, p.z));
}

float lit_fraction() {
    if (u_shadows == 0) return 1.0;
    vec3 p = v_light_space.xyz / v_light_space.w * 0.5 + 0.5;
    // Outside the map (far off the court): lit.
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.z -= 0.0003;
    // A tent over 3 x 3 filtered taps 1.5 texels apart: each compares 2 x 2 texels, so edges
    // blend over about 5 texels and the map's stair-steps melt. The four corners first: where
    // they agree the pixel is wholly lit or wholly shadowed and the rest is skipped.
    float corners = shadow_tap(p, vec2(-1.5, -1.5)) + shadow_tap(p, vec2(1.5, -1.5)) +
                    shadow_tap(p, vec2(-1.5, 1.5)) + shadow_tap(p, vec2(1.5, 1.5));
    float lit = corners * 0.25;
    if (corners > 0.0 && corners < 4.0) {
        float edges = shadow_tap(p, vec2(0.0, -1.5)) + shadow_tap(p, vec2(-1.5, 0.0)) +
                      shadow_tap(p, vec2(1.5, 0.0)) + shadow_tap(p, vec2(0.0, 1.5));
        lit = (corners + 2.0 * edges + 4.0 * shadow_tap(p, vec2(0.0))) / 16.0;
    }
    // Fade out towards the map's rim, so shadows do not end on a line.
    vec2 rim = abs(p.xy * 2.0 - 1.0);
    return mix(lit, 1.0, smoothstep(0.85, 1.0, max(rim.x, rim.y)));
}

void main() {
    vec3 albedo = mix(u_base_color.rgb, v_paint.rgb, v_paint.a);
    vec3 color = albedo;
    if (u_unlit == 0) {
        vec3 n = normalize(v_normal);
        float facing = dot(n, u_sun_direction);
        float sun = facing > 0.0 ? facing * lit_fraction() : 0.0;
        // Sky from above, the court's warm bounce from below, blended over the sphere's height
        // so that the sides of a figure fall between them and every face has its own shade.
        float up = n.y * 0.5 + 0.5;
        vec3 ambient = mix(u_ground_color, u_sky_color, up * up * (3.0 - 2.0 * up));
        color = albedo * (ambient + u_sun_color * sun);
    }
    float distance_to_eye = length(v_world - u_camera_position);
    float fog = 1.0 - exp(-u_fog_density * distance_to_eye);
    o_color = vec4(mix(color, u_fog_color, clamp(fog, 0.0, 1.0)), u_base_color.a);
}
)";

// Depth only, from the sun.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in float a_bone;
uniform mat4 u_light_view_projection;
uniform mat4 u_model;
uniform mat4 u_bones[16];
uniform int u_skinned;
void main() {
    vec4 local = vec4(a_position, 1.0);
    if (u_skinned != 0) local = u_bones[int(a_bone + 0.5)] * local;
    gl_Position = u_light_view_projection * (u_model * local);
}
)";

// The colour is a constant because the depth buffer is filled from gl_Position without help from
// this stage.
inline constexpr const char* kShadowFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// The sky: one triangle over the screen at the far plane, drawn after the opaque meshes so that
// only the pixels they left are shaded; the view ray's height picks the colour.
inline constexpr const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojecting the same screen point on the near and far planes gives the view direction without
// the camera's position; each point needs its own divide by w first. The power of 0.6 makes the
// zenith colour come in quickly: at up = 0.1 it already has a share of 0.25. Below the horizon the
// fog colour takes over fully at up = -1/6. The sun term is clamped at 0 because pow() of a
// negative base is undefined.
inline constexpr const char* kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_sun_direction;
uniform vec3 u_zenith_color;
uniform vec3 u_horizon_color;
uniform vec3 u_fog_color;
out vec4 o_color;
void main() {
    vec4 near_point = u_inverse_view_projection * vec4(v_ndc, -1.0, 1.0);
    vec4 far_point = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w);
    float up = dir.y;
    vec3 color = mix(u_horizon_color, u_zenith_color, pow(clamp(up, 0.0, 1.0), 0.6));
    color = mix(color, u_fog_color, clamp(-up * 6.0, 0.0, 1.0));
    float sun = max(dot(dir, u_sun_direction), 0.0);
    color += vec3(1.0, 0.95, 0.8) * (pow(sun, 900.0) * 2.0 + pow(sun, 12.0) * 0.18);
    o_color = vec4(color, 1.0);
}
)";

// Camera-facing effects: net strands, trails (1) and particles (2 puff, 3 fire, 4 sparkle, 5 drop).
inline constexpr const char* kEffectVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kEffectFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform int u_style;
uniform vec4 u_tint;
out vec4 o_color;
void main() {
    float r = length(v_uv);
    float a = 1.0;
    if (u_style == 0) {
        a = smoothstep(1.0, 0.55, abs(v_uv.y));
    } else if (u_style == 1) {
        a = smoothstep(1.0, 0.2, abs(v_uv.y));
    } else if (u_style == 2) {
        a = smoothstep(1.0, 0.0, r) * 0.85;
    } else if (u_style == 3) {
        a = pow(clamp(1.0 - r, 0.0, 1.0), 1.4);
    } else if (u_style == 4) {
        float star = max(0.0, 1.0 - abs(v_uv.x * v_uv.y) * 14.0 - r * 0.9);
        a = clamp(star + smoothstep(0.35, 0.0, r), 0.0, 1.0);
    } else {
        vec2 q = vec2(v_uv.x * (1.0 + max(v_uv.y, 0.0) * 1.4), v_uv.y);
        a = smoothstep(0.95, 0.75, length(q));
    }
    vec4 color = v_color * u_tint;
    if (a * color.a <= 0.003) discard;
    o_color = vec4(color.rgb, color.a * a);
}
)";

}  // namespace cv::render::shaders
