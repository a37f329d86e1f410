// The players' figure: which action each animator state plays, and poses that look like them
// (feet on the floor, the shot's hands over the head, the tired player bent over), with the
// content's player mesh on the rig.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "content/shapes/Shapes.h"
#include "platform/render/figure_rig.h"

namespace {

using namespace cv::render;

// Checks the figure rig by measuring where joints end up rather than comparing stored poses. Each
// check turns an action, a time and, for gestures, a variant into a pose, lets pose_figure place
// the bones from it, then uses figure_point to carry a point from a bone's own space into the
// figure's. In that space y is up, z is forward and lengths are metres. The name tests need no
// pose: they check the mapping from animator names to actions and gesture variants. No state is
// shared, so the tests can run in any order.
PosedFigure posed(FigureAction action, float t, int variant = 0) {
    PosedFigure p;
    pose_figure(figure_pose(action, t, variant), p);
    return p;
}

// The pose loops below walk this list, so an action left out of it is tested neither for a
// distinct pose nor for feet on the floor.
constexpr FigureAction kActions[] = {FigureAction::Idle,    FigureAction::Shoot,  FigureAction::Exhausted,
                                     FigureAction::Gesture, FigureAction::Muscle, FigureAction::Dribble};
// The sole's underside, in the foot bone's space.
constexpr glm::vec3 kSole{0.0f, -0.07f, 0.045f};
// In the head bone's space, 31 cm above its joint; the shot test uses it as the height the palms
// must clear.
constexpr glm::vec3 kHeadTop{0.0f, 0.31f, 0.0f};

TEST(RenderFigure, StatesAndClipsPickTheirAction) {
    struct Case {
        const char* state;
        const char* clip;
        FigureAction expected;
    };
    // The rows also fix the fallbacks: an empty state leaves the choice to the clip, letter case
    // does not matter, and a name that matches no action gives Idle.
    const Case cases[] = {
        {"Idle", "Idle", FigureAction::Idle},
        {"Shoot", "Basket", FigureAction::Shoot},
        {"", "Basket", FigureAction::Shoot},
        {"SHOOT", "", FigureAction::Shoot},
        {"Exhausted", "Exhausted", FigureAction::Exhausted},
        {"Gesture7", "Gesture7", FigureAction::Gesture},
        {"ShowMuscle", "ShowMuscle", FigureAction::Muscle},
        {"Dribbling", "", FigureAction::Dribble},
        {"Transition", "Transition", FigureAction::Idle},
        {"", "", FigureAction::Idle},
        // The state's own name wins over its clip's.
        {"Idle", "Basket", FigureAction::Idle},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(figure_action_for(c.state, c.clip), c.expected) << c.state << " / " << c.clip;
    }
}

TEST(RenderFigure, GestureVariantComesFromTheStatesNumber) {
    EXPECT_EQ(figure_gesture_variant("Gesture3", ""), 3);
    // The remainder is taken here as well, so the expectation follows kGestureVariants. The whole
    // number counts, not its last digit: with 4 variants, Gesture10 would give 2.
    EXPECT_EQ(figure_gesture_variant("Gesture7", "Gesture7"), 7 % kGestureVariants);
    EXPECT_EQ(figure_gesture_variant("Gesture10", ""), 10 % kGestureVariants);
    // The state has no number here, so the clip's is used.
    EXPECT_EQ(figure_gesture_variant("Cheer", "Clip2"), 2);
    // With no number in either name the exact variant is left open; it only has to be a valid
    // index and the same on a second call.
    const int hashed = figure_gesture_variant("Cheer", "Wave");
    EXPECT_GE(hashed, 0);
    EXPECT_LT(hashed, kGestureVariants);
    EXPECT_EQ(figure_gesture_variant("Cheer", "Wave"), hashed) << "stable";
}

TEST(RenderFigure, EveryActionHasItsOwnPose) {
    // Each pair of actions differs by at least 10 cm at some joint.
    for (std::size_t a = 0; a < std::size(kActions); ++a) {
        // Starting at a + 1 visits each pair once and never compares an action with itself: 15
        // pairs for six actions.
        for (std::size_t b = a + 1; b < std::size(kActions); ++b) {
            const PosedFigure pa = posed(kActions[a], 0.3f);
            const PosedFigure pb = posed(kActions[b], 0.3f);
            float most = 0.0f;
            for (int bone = 0; bone < kFigureBoneCount; ++bone) {
                const auto id = static_cast<FigureBone>(bone);
                // The largest gap over the bones decides, so one clearly different limb is enough.
                // The palm's offset is applied in every bone's space, which lets a bone's turn
                // count as well as its joint's place.
                most =
                    std::max(most, glm::distance(figure_point(pa, id, kPalm), figure_point(pb, id, kPalm)));
            }
            EXPECT_GT(most, 0.1f) << static_cast<int>(kActions[a]) << " vs " << static_cast<int>(kActions[b]);
        }
    }
    // Gestures differ from each other too.
    for (int v = 1; v < kGestureVariants; ++v) {
        // Variant 0 is the reference for the others, and the hand that moved further decides, so a
        // one-handed gesture passes too.
        const PosedFigure first = posed(FigureAction::Gesture, 0.3f, 0);
        const PosedFigure other = posed(FigureAction::Gesture, 0.3f, v);
        const float hands = std::max(glm::distance(figure_point(first, FigureBone::HandR, kPalm),
                                                   figure_point(other, FigureBone::HandR, kPalm)),
                                     glm::distance(figure_point(first, FigureBone::HandL, kPalm),
                                                   figure_point(other, FigureBone::HandL, kPalm)));
        EXPECT_GT(hands, 0.1f) << "gesture " << v;
    }
}

TEST(RenderFigure, FeetStayOnTheFloorInEveryPose) {
    for (const FigureAction action : kActions) {
        // Samples t from 0 to 1 in steps of 0.05, both ends included. The variant advances with k,
        // so the gestures take turns over the samples.
        for (int k = 0; k <= 20; ++k) {
            const float t = static_cast<float>(k) / 20.0f;
            const PosedFigure p = posed(action, t, k % kGestureVariants);
            for (const FigureBone foot : {FigureBone::FootL, FigureBone::FootR}) {
                const glm::vec3 sole = figure_point(p, foot, kSole);
                // A shot jumps up to 8 cm; otherwise soles touch the floor, flat.
                EXPECT_GT(sole.y, -0.03f) << static_cast<int>(action) << " t=" << t;
                // The shot's limit is its 8 cm jump plus 4 cm of slack; the other actions get 3
                // cm.
                EXPECT_LT(sole.y, action == FigureAction::Shoot ? 0.12f : 0.03f)
                    << static_cast<int>(action) << " t=" << t;
                // A second point 12 cm further along the foot. A height difference of 1 cm over
                // that length allows a tilt of just under 5 degrees.
                const glm::vec3 toe = figure_point(p, foot, kSole + glm::vec3(0.0f, 0.0f, 0.12f));
                EXPECT_NEAR(toe.y, sole.y, 0.01f) << "flat foot, action " << static_cast<int>(action);
                EXPECT_LT(std::abs(sole.z), 0.2f) << "under the body";
            }
        }
    }
}

TEST(RenderFigure, ShotReleasesOverTheHead) {
    const PosedFigure gather = posed(FigureAction::Shoot, 0.0f);
    const PosedFigure release = posed(FigureAction::Shoot, 0.2f);
    // Taken from the release pose, not the gather, so head and hands are compared at the same
    // moment of the jump.
    const float head_top = figure_point(release, FigureBone::Head, kHeadTop).y;
    for (const FigureBone hand : {FigureBone::HandL, FigureBone::HandR}) {
        const glm::vec3 palm = figure_point(release, hand, kPalm);
        EXPECT_GT(palm.y, head_top) << "hands above the head at the release";
        EXPECT_GT(palm.z, 0.0f) << "and a little ahead";
        EXPECT_GT(palm.y, figure_point(gather, hand, kPalm).y + 0.2f) << "rising from the gather";
    }
    // The clip holds its end: past 1 it is the last pose.
    const PosedFigure end = posed(FigureAction::Shoot, 1.0f);
    // Exact equality works because both times must end in the same pose. If the shot looped, 3.5
    // would show the pose at 0.5 instead.
    const PosedFigure later = posed(FigureAction::Shoot, 3.5f);
    EXPECT_EQ(figure_point(end, FigureBone::HandR, kPalm), figure_point(later, FigureBone::HandR, kPalm));
}

TEST(RenderFigure, TiredPlayerBendsOverWithHandsOnKnees) {
    const PosedFigure idle = posed(FigureAction::Idle, 0.0f);
    const PosedFigure tired = posed(FigureAction::Exhausted, 0.0f);
    const glm::vec3 head_idle = figure_point(idle, FigureBone::Head);
    const glm::vec3 head_tired = figure_point(tired, FigureBone::Head);
    EXPECT_LT(head_tired.y, head_idle.y - 0.15f);
    // Measured from the pelvis of the same pose, so moving the whole body forward would not pass
    // for leaning.
    EXPECT_GT(head_tired.z, figure_point(tired, FigureBone::Pelvis).z + 0.15f) << "leaning forward";
    for (const auto& [hand, shin] :
         {std::pair{FigureBone::HandL, FigureBone::ShinL}, std::pair{FigureBone::HandR, FigureBone::ShinR}}) {
        // With no local point given, figure_point returns the joint itself, and the shin's joint
        // is the knee.
        EXPECT_LT(glm::distance(figure_point(tired, hand, kPalm), figure_point(tired, shin)), 0.2f);
    }
}

TEST(RenderFigure, MusclePoseRaisesTheForearms) {
    const PosedFigure p = posed(FigureAction::Muscle, 0.0f);
    for (const auto& [upper, forearm, hand] :
         {std::tuple{FigureBone::UpperArmL, FigureBone::ForearmL, FigureBone::HandL},
          std::tuple{FigureBone::UpperArmR, FigureBone::ForearmR, FigureBone::HandR}}) {
        const glm::vec3 shoulder = figure_point(p, upper);
        const glm::vec3 elbow = figure_point(p, forearm);
        EXPECT_NEAR(elbow.y, shoulder.y, 0.08f) << "upper arm level";
        // Absolute values let one check serve both arms, which reach out to opposite sides of x =
        // 0.
        EXPECT_GT(std::abs(elbow.x), std::abs(shoulder.x) + 0.15f) << "out to the side";
        EXPECT_GT(figure_point(p, hand, kPalm).y, elbow.y + 0.15f) << "forearm up";
    }
}

TEST(RenderFigure, LoopingActionsWrapAround) {
    for (const FigureAction action : {FigureAction::Idle, FigureAction::Exhausted, FigureAction::Dribble}) {
        const PosedFigure a = posed(action, 0.25f);
        // Two whole loops after the first sample. A clip that held its end would show the pose at
        // 1 here and fail.
        const PosedFigure b = posed(action, 2.25f);
        EXPECT_LT(glm::distance(figure_point(a, FigureBone::HandR, kPalm),
                                figure_point(b, FigureBone::HandR, kPalm)),
                  1e-4f);
    }
    // An idle figure breathes: the pose moves over its loop.
    const PosedFigure in = posed(FigureAction::Idle, 0.25f);
    // Half a loop later; samples a whole loop apart would be equal and show no breathing.
    const PosedFigure out = posed(FigureAction::Idle, 0.75f);
    EXPECT_GT(glm::distance(figure_point(in, FigureBone::Head), figure_point(out, FigureBone::Head)), 0.005f);
}

TEST(RenderFigure, MeshPartsFollowTheirBones) {
    const MeshData mesh = shapes::Player();
    ASSERT_TRUE(mesh.skinned);
    // Every vertex names a bone, and sits near that bone's joint (rigid parts, no stray pieces).
    for (const MeshVertex& v : mesh.vertices) {
        // The bone index is stored as a float. These asserts end the test on a bad one, before the
        // loop below casts it to a FigureBone.
        ASSERT_GE(v.bone, 0.0f);
        ASSERT_LT(v.bone, static_cast<float>(kFigureBoneCount));
        EXPECT_LT(glm::length(v.position), 0.5f);
    }
    // Posed at rest-like idle, the figure is about 1.9 m tall.
    const PosedFigure p = posed(FigureAction::Idle, 0.0f);
    float top = 0.0f;
    // Starts far above the figure, so the first vertex replaces it.
    float bottom = 10.0f;
    for (const MeshVertex& v : mesh.vertices) {
        // Vertex positions are relative to their bone, so heights mean nothing until the pose has
        // placed them.
        const glm::vec3 world =
            figure_point(p, static_cast<FigureBone>(static_cast<int>(v.bone)), v.position);
        top = std::max(top, world.y);
        bottom = std::min(bottom, world.y);
    }
    EXPECT_NEAR(top, 1.9f, 0.08f);
    EXPECT_NEAR(bottom, 0.0f, 0.03f);
}

}  // namespace
