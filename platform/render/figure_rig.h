#pragma once
// The figure's rig: the skeleton that skinned meshes (MeshData::skinned) are built on, one rigid
// bone per part, posed from the animator's playing state (platform/core/animator.h). The body
// itself is the content's (content/shapes). No GL here.
//
// The skeleton stands at its origin facing +z, shoulders at 1.52 m, hips at 0.94 m, so that a
// figure's raised hands reach the content's ball hold at (0, 2.2, 0.35).
//
// A pose is a rotation per bone plus a lift of the whole body; posing gives, per bone, the matrix
// from the bone's space to the figure's (skinned vertices are in bone space).
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace cv::render {

enum class FigureBone : int {
    Pelvis,
    Spine,
    Chest,
    Head,
    UpperArmL,
    ForearmL,
    HandL,
    UpperArmR,
    ForearmR,
    HandR,
    ThighL,
    ShinL,
    FootL,
    ThighR,
    ShinR,
    FootR,
    Count
};
inline constexpr int kFigureBoneCount = static_cast<int>(FigureBone::Count);

// What the body is doing, from the animator's state (or clip) name.
enum class FigureAction { Idle, Shoot, Exhausted, Gesture, Muscle, Dribble };
inline constexpr int kGestureVariants = 5;

// By keyword, case-insensitive, state name first then clip name: "shoot"/"basket"/"throw",
// "exhaust"/"tired", "gesture"/"cheer"/"celebrat", "muscle"/"flex", "dribbl"/"bounce"; anything
// else (idle, transition, an empty name) is Idle.
[[nodiscard]] FigureAction figure_action_for(std::string_view state_name, std::string_view clip_name);
// Which gesture a state plays: the digits in its name (Gesture3), else a hash of the name.
[[nodiscard]] int figure_gesture_variant(std::string_view state_name, std::string_view clip_name);

struct FigurePose {
    std::array<glm::vec3, kFigureBoneCount> euler{};  // degrees, per bone, as transform.h reads them
    float lift = 0.0f;                                // metres the pelvis rises above its rest height
};

struct PosedFigure {
    std::array<glm::mat4, kFigureBoneCount> bones{};  // bone space to figure space
};

// The pose of an action at a normalized time (looping actions wrap; a shot holds its end).
[[nodiscard]] FigurePose figure_pose(FigureAction action, float normalized_time, int gesture_variant = 0);
void pose_figure(const FigurePose& pose, PosedFigure& out);
// A joint's position (the bone's origin) and a point in a bone's space, in figure space.
[[nodiscard]] glm::vec3 figure_point(const PosedFigure& posed, FigureBone bone, const glm::vec3& local = {});
// The centre of the palm, in the hand bone's space.
inline constexpr glm::vec3 kPalm{0.0f, -0.06f, 0.0f};

}  // namespace cv::render
