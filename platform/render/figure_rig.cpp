/*
 * Computes poses for a sixteen-bone human figure and turns them into bone matrices.
 * figure_action_for() and figure_gesture_variant() pick a motion from the state and clip names,
 * figure_pose() gives the joint angles at one moment of it, pose_figure() chains them down the
 * skeleton, and figure_point() reads positions from the result. No state is kept between calls.
 * Angles are in degrees; crouch() sets the legs and lowers the body first, and jumps or breathing
 * then add to the same lift.
 */
#include "platform/render/figure_rig.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "platform/core/transform.h"
#include "platform/render/names.h"

namespace cv::render {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A parent of -1 marks the root. Any other row must name an earlier row, because pose_figure()
// walks the table once from the top.
struct BoneRest {
    int parent;
    glm::vec3 offset;  // joint position in the parent's space at rest
};

// Joint heights: hips 0.94, knees 0.49, ankles 0.06, shoulders 1.52, neck 1.54.
constexpr std::array<BoneRest, kFigureBoneCount> kSkeleton = {{
    {-1, {0.0f, 0.98f, 0.0f}},                                    // Pelvis
    {static_cast<int>(FigureBone::Pelvis), {0.0f, 0.08f, 0.0f}},  // Spine
    {static_cast<int>(FigureBone::Spine), {0.0f, 0.24f, 0.0f}},   // Chest
    {static_cast<int>(FigureBone::Chest), {0.0f, 0.24f, 0.0f}},   // Head (at the neck)
    {static_cast<int>(FigureBone::Chest), {-0.2f, 0.22f, 0.0f}},  // UpperArmL
    {static_cast<int>(FigureBone::UpperArmL), {0.0f, -0.3f, 0.0f}},
    {static_cast<int>(FigureBone::ForearmL), {0.0f, -0.27f, 0.0f}},
    {static_cast<int>(FigureBone::Chest), {0.2f, 0.22f, 0.0f}},  // UpperArmR
    {static_cast<int>(FigureBone::UpperArmR), {0.0f, -0.3f, 0.0f}},
    {static_cast<int>(FigureBone::ForearmR), {0.0f, -0.27f, 0.0f}},
    {static_cast<int>(FigureBone::Pelvis), {-0.1f, -0.04f, 0.0f}},  // ThighL
    {static_cast<int>(FigureBone::ThighL), {0.0f, -0.45f, 0.0f}},
    {static_cast<int>(FigureBone::ShinL), {0.0f, -0.43f, 0.0f}},
    {static_cast<int>(FigureBone::Pelvis), {0.1f, -0.04f, 0.0f}},  // ThighR
    {static_cast<int>(FigureBone::ThighR), {0.0f, -0.45f, 0.0f}},
    {static_cast<int>(FigureBone::ShinR), {0.0f, -0.43f, 0.0f}},
}};

int idx(FigureBone b) {
    return static_cast<int>(b);
}

bool action_of(std::string_view name, FigureAction& out) {
    struct Word {
        std::string_view word;
        FigureAction action;
    };
    // Rows are tried in order and the first match wins, so a name matching both throw and cheer is
    // a Shoot.
    static constexpr Word kWords[] = {
        {"shoot", FigureAction::Shoot},     {"basket", FigureAction::Shoot},
        {"throw", FigureAction::Shoot},     {"exhaust", FigureAction::Exhausted},
        {"tired", FigureAction::Exhausted}, {"gesture", FigureAction::Gesture},
        {"cheer", FigureAction::Gesture},   {"celebrat", FigureAction::Gesture},
        {"muscle", FigureAction::Muscle},   {"flex", FigureAction::Muscle},
        {"dribbl", FigureAction::Dribble},  {"bounce", FigureAction::Dribble},
        {"idle", FigureAction::Idle},
    };
    for (const Word& w : kWords) {
        if (contains_word(name, w.word)) {
            out = w.action;
            return true;
        }
    }
    return false;
}

// Eases in and out with zero slope at both ends: 0.25 gives 0.156, 0.5 stays 0.5. Input outside 0
// to 1 is clamped.
float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Whole numbers of cycles bring the sine back to its start at t = 1, so looping poses join without
// a jump.
float wave(float t, float cycles = 1.0f) {
    return std::sin(kTau * t * cycles);
}

// The numbers of one arm: forward raise, sideways raise, turn about the arm, elbow bend, wrist.
struct ArmAngles {
    float raise = 0.0f;
    float spread = 0.0f;
    float turn = 0.0f;
    float elbow = 0.0f;
    float wrist = 0.0f;
};

// side: -1 left (-x), +1 right.
void set_arm(FigurePose& p, float side, const ArmAngles& a) {
    const bool left = side < 0.0f;
    // The sign of side mirrors turn and spread, so one ArmAngles serves both arms: a spread of 30
    // becomes z -30 on the left and 30 on the right. Raise, elbow and wrist are not mirrored.
    p.euler[static_cast<std::size_t>(idx(left ? FigureBone::UpperArmL : FigureBone::UpperArmR))] = {
        -a.raise, side * a.turn, side * a.spread};
    p.euler[static_cast<std::size_t>(idx(left ? FigureBone::ForearmL : FigureBone::ForearmR))] = {-a.elbow,
                                                                                                  0.0f, 0.0f};
    p.euler[static_cast<std::size_t>(idx(left ? FigureBone::HandL : FigureBone::HandR))] = {-a.wrist, 0.0f,
                                                                                            0.0f};
}

// Bends both legs by `hip` degrees at the hips and twice that at the knees, keeping the feet flat
// on the floor under the body: the pelvis drops by what the bent legs lose in height.
void crouch(FigurePose& p, float hip) {
    const float knee = 2.0f * hip;
    for (const FigureBone thigh : {FigureBone::ThighL, FigureBone::ThighR}) {
        p.euler[static_cast<std::size_t>(idx(thigh))] = {-hip, 0.0f, 0.0f};
        p.euler[static_cast<std::size_t>(idx(thigh) + 1)] = {knee, 0.0f, 0.0f};
        // The foot cancels the two bends above it: a hip of 28 gives -28, 56 and -28, which add up
        // to 0 and leave the sole level. The + 1 and + 2 rely on shin and foot following their
        // thigh in FigureBone.
        p.euler[static_cast<std::size_t>(idx(thigh) + 2)] = {hip - knee, 0.0f, 0.0f};
    }
    const float h = glm::radians(hip);
    const float thigh = -kSkeleton[static_cast<std::size_t>(idx(FigureBone::ShinL))].offset.y;
    const float shin = -kSkeleton[static_cast<std::size_t>(idx(FigureBone::FootL))].offset.y;
    // Thigh and shin both end up tilted by hip degrees, so each keeps cos(hip) of its height. For
    // 40 degrees the drop is 0.88 * (1 - 0.766), about 0.206.
    p.lift -= (thigh + shin) * (1.0f - std::cos(h));
}

// Only x is written, so a twist on y or z is left alone. Bends add up along the chain: spine 45,
// chest 20 and head -24 pitch the head by 41.
void lean(FigurePose& p, float spine, float chest, float head) {
    p.euler[static_cast<std::size_t>(idx(FigureBone::Spine))].x = spine;
    p.euler[static_cast<std::size_t>(idx(FigureBone::Chest))].x = chest;
    p.euler[static_cast<std::size_t>(idx(FigureBone::Head))].x = head;
}

// One key of the shot. t must rise strictly from row to row, as shot_pose() divides by the gap
// between neighbours.
struct ShotKey {
    float t;
    float hip, spine, raise, spread, elbow, wrist, jump;
};

// The shot: gather low with the ball at the forehead, rise to the release at a fifth of the
// one-second clip (the game lets the ball go 0.16 to 0.2 s in), the palms either side of the
// ball's hold, snap the wrists, then come down.
constexpr ShotKey kShot[] = {
    {0.0f, 28.0f, 8.0f, 110.0f, -6.0f, 115.0f, -35.0f, 0.0f},
    {0.2f, 2.0f, -4.0f, 145.0f, -8.0f, 5.0f, -10.0f, 0.1f},
    {0.36f, 0.0f, -2.0f, 160.0f, -2.0f, 4.0f, 65.0f, 0.06f},
    {0.7f, 6.0f, 2.0f, 135.0f, 6.0f, 10.0f, 50.0f, 0.0f},
    {1.0f, 8.0f, 3.0f, 25.0f, 8.0f, 35.0f, 0.0f, 0.0f},
};

FigurePose shot_pose(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // k stops at the last but one key, so k + 1 stays in range. For t = 0.28 it picks the keys at
    // 0.2 and 0.36; halfway between them s is 0.5 and raise becomes 152.5.
    std::size_t k = 0;
    while (k + 2 < std::size(kShot) && t > kShot[k + 1].t) ++k;
    const ShotKey& a = kShot[k];
    const ShotKey& b = kShot[k + 1];
    const float s = smooth((t - a.t) / (b.t - a.t));
    const auto mix = [s](float x, float y) { return x + (y - x) * s; };
    FigurePose p;
    crouch(p, mix(a.hip, b.hip));
    p.lift += mix(a.jump, b.jump);
    lean(p, mix(a.spine, b.spine), 0.0f, -8.0f);
    ArmAngles arm{mix(a.raise, b.raise), mix(a.spread, b.spread), 0.0f, mix(a.elbow, b.elbow),
                  mix(a.wrist, b.wrist)};
    set_arm(p, 1.0f, arm);
    // The guide hand sits beside the ball.
    arm.wrist *= 0.3f;
    set_arm(p, -1.0f, arm);
    return p;
}

FigurePose gesture_pose(float t, int variant) {
    FigurePose p;
    // The variant must not be negative, since % would keep the sign; figure_pose() raises negative
    // ones to 0. Remainders above 3 take the default.
    switch (variant % kGestureVariants) {
        case 0: {  // both arms up, hopping
            // abs() turns two sine cycles into four hops per loop. At each peak the deeper bend
            // costs about 0.019 of height and the hop adds 0.05, so the body still rises.
            crouch(p, 6.0f + 6.0f * std::abs(wave(t, 2.0f)));
            p.lift += 0.05f * std::abs(wave(t, 2.0f));
            const ArmAngles arm{160.0f, 30.0f + 10.0f * wave(t, 2.0f), 0.0f, 10.0f, 0.0f};
            set_arm(p, -1.0f, arm);
            set_arm(p, 1.0f, arm);
            lean(p, -4.0f, -3.0f, -12.0f);
            break;
        }
        case 1: {  // fist pump
            crouch(p, 10.0f);
            set_arm(p, 1.0f, {125.0f + 25.0f * wave(t, 3.0f), 20.0f, 0.0f, 95.0f, 0.0f});
            set_arm(p, -1.0f, {20.0f, 10.0f, 0.0f, 40.0f, 0.0f});
            lean(p, 6.0f, 4.0f, -6.0f);
            break;
        }
        case 2: {  // clapping in front of the chest
            crouch(p, 8.0f);
            const ArmAngles arm{75.0f, 6.0f + 12.0f * (0.5f + 0.5f * wave(t, 3.0f)), -25.0f, 35.0f, 0.0f};
            set_arm(p, -1.0f, arm);
            set_arm(p, 1.0f, arm);
            lean(p, 3.0f, 2.0f, 0.0f);
            break;
        }
        case 3: {  // pointing ahead
            crouch(p, 6.0f);
            set_arm(p, 1.0f, {88.0f + 3.0f * wave(t), 4.0f, 0.0f, 0.0f, 0.0f});
            set_arm(p, -1.0f, {15.0f, 10.0f, 0.0f, 20.0f, 0.0f});
            lean(p, 0.0f, -2.0f, -4.0f);
            p.euler[static_cast<std::size_t>(idx(FigureBone::Chest))].y = -10.0f;
            break;
        }
        default: {  // shrug
            crouch(p, 4.0f);
            const float up = 0.5f + 0.5f * wave(t, 2.0f);
            const ArmAngles arm{12.0f, 22.0f + 8.0f * up, 0.0f, 85.0f, -20.0f};
            set_arm(p, -1.0f, arm);
            set_arm(p, 1.0f, arm);
            lean(p, 0.0f, -3.0f, 0.0f);
            p.euler[static_cast<std::size_t>(idx(FigureBone::Head))].z = 10.0f * up;
            break;
        }
    }
    return p;
}

}  // namespace

FigureAction figure_action_for(std::string_view state_name, std::string_view clip_name) {
    FigureAction action = FigureAction::Idle;
    // The state name decides before the clip. Idle is a listed word too, so a state called idle
    // ignores a clip called shoot.
    if (action_of(state_name, action)) return action;
    if (action_of(clip_name, action)) return action;
    return FigureAction::Idle;
}

int figure_gesture_variant(std::string_view state_name, std::string_view clip_name) {
    // The first run of digits in the state's name, else in the clip's.
    for (const std::string_view name : {state_name, clip_name}) {
        int value = -1;
        for (const char c : name) {
            if (std::isdigit(static_cast<unsigned char>(c))) {
                // cheer12b3 gives 12: the first other character after a digit ends the run. The
                // limit below stops a long run before the multiplication can overflow an int.
                value = (value < 0 ? 0 : value * 10) + (c - '0');
                if (value > 1000000) break;
            } else if (value >= 0) {
                break;
            }
        }
        if (value >= 0) return value % kGestureVariants;
    }
    // Without digits, a hash of both names picks the variant, so the same pair gets the same
    // gesture each time. The remainder is taken while still unsigned, so it cannot be negative.
    std::uint32_t hash = 2166136261u;
    for (const std::string_view name : {state_name, clip_name}) {
        for (const char c : name) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
    }
    return static_cast<int>(hash % kGestureVariants);
}

// Time 2.25 wraps to 0.25 and -0.25 to 0.75, except for Shoot, which clamps them to 1 and 0.
FigurePose figure_pose(FigureAction action, float normalized_time, int gesture_variant) {
    // Looping clips wrap; the shot's clip holds its last pose.
    const float t = action == FigureAction::Shoot ? std::clamp(normalized_time, 0.0f, 1.0f)
                                                  : normalized_time - std::floor(normalized_time);
    FigurePose p;
    switch (action) {
        case FigureAction::Shoot:
            return shot_pose(t);
        case FigureAction::Gesture:
            return gesture_pose(t, gesture_variant < 0 ? 0 : gesture_variant);
        case FigureAction::Exhausted: {
            const float breath = wave(t, 2.0f);
            crouch(p, 40.0f);
            p.lift += 0.01f * breath;
            lean(p, 45.0f + 3.0f * breath, 20.0f, -24.0f);
            // Bent over, palms on the thighs just above the knees.
            const ArmAngles arm{45.0f, -6.0f, 0.0f, 5.0f, 10.0f};
            set_arm(p, -1.0f, arm);
            set_arm(p, 1.0f, arm);
            return p;
        }
        case FigureAction::Muscle: {
            crouch(p, 10.0f);
            const float pulse = 0.5f + 0.5f * wave(t, 2.0f);
            const ArmAngles arm{88.0f, 0.0f, 80.0f, 105.0f + 15.0f * pulse, 0.0f};
            set_arm(p, -1.0f, arm);
            set_arm(p, 1.0f, arm);
            lean(p, -4.0f, -4.0f - 2.0f * pulse, -6.0f);
            return p;
        }
        case FigureAction::Dribble: {
            crouch(p, 18.0f);
            lean(p, 14.0f, 4.0f, -10.0f);
            // One wave drives raise, elbow and wrist together: at its top they are 50, 20 and 20,
            // at its bottom 20, 60 and -20.
            set_arm(p, 1.0f,
                    {35.0f + 15.0f * wave(t), 12.0f, 0.0f, 40.0f - 20.0f * wave(t), 20.0f * wave(t)});
            set_arm(p, -1.0f, {22.0f, 18.0f, 0.0f, 35.0f, 0.0f});
            return p;
        }
        case FigureAction::Idle:
        default: {
            const float breath = wave(t);
            crouch(p, 8.0f);
            p.lift += 0.006f * breath;
            lean(p, 3.0f + 1.5f * breath, 0.0f, -2.0f);
            const ArmAngles arm{22.0f, 9.0f, 0.0f, 32.0f + 4.0f * breath, 0.0f};
            set_arm(p, -1.0f, arm);
            set_arm(p, 1.0f, arm);
            return p;
        }
    }
}

void pose_figure(const FigurePose& pose, PosedFigure& out) {
    for (int i = 0; i < kFigureBoneCount; ++i) {
        const BoneRest& rest = kSkeleton[static_cast<std::size_t>(i)];
        glm::vec3 offset = rest.offset;
        // Lift goes to the root alone and reaches the other bones through their parents' matrices.
        if (rest.parent < 0) offset.y += pose.lift;
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), offset) *
                                glm::mat4_cast(quat_from_euler(pose.euler[static_cast<std::size_t>(i)]));
        // Parents come before their children in the table.
        out.bones[static_cast<std::size_t>(i)] =
            rest.parent < 0 ? local : out.bones[static_cast<std::size_t>(rest.parent)] * local;
    }
}

// Needs posed to have been filled by pose_figure(). With zero angles and no lift, the origin of
// FootL comes out at (-0.1, 0.06, 0).
glm::vec3 figure_point(const PosedFigure& posed, FigureBone bone, const glm::vec3& local) {
    return glm::vec3(posed.bones[static_cast<std::size_t>(idx(bone))] * glm::vec4(local, 1.0f));
}

}  // namespace cv::render
