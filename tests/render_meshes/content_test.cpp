// The shapes against what the content builds: every mesh name it uses is registered, box pieces
// and the rim match their colliders, the court's markings line up with the hoop, the
// figure reaches the ball hold and the player animator's states pick their actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Measures.h"
#include "content/shapes/Shapes.h"
#include "platform/core/animator.h"
#include "platform/core/renderer.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cloth.h"
#include "platform/render/figure_rig.h"
#include "platform/render/mesh_library.h"
#include "platform/render/meshes.h"
#include "tests/render_meshes/mesh_checks.h"
#include "tests/render_meshes/training_scene.h"

namespace {

using namespace cv::render;

class RenderContent : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(scene_.start(&error)) << error;
        shapes::RegisterAll();
    }

    cv::SceneObject& Object(const char* name) {
        cv::SceneObject* o = scene_.scene().find_object(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }

    render_test::TrainingScene scene_;
};

TEST_F(RenderContent, EveryMeshTheContentNamesIsRegistered) {
    // A shot, so the pools have made their balls.
    scene_.shoot();
    const MeshLibrary& library = meshes();
    int pieces = 0;
    int balls = 0;
    int parks = 0;
    int nets = 0;
    for (const cv::Renderer* r : scene_.scene().find_all<cv::Renderer>(true)) {
        switch (r->kind()) {
            case cv::RendererKind::Mesh:
            case cv::RendererKind::SkinnedMesh:
                EXPECT_NE(library.find(r->mesh()), nullptr)
                    << r->object().name() << " names '" << r->mesh() << "'";
                ++pieces;
                if (r->mesh() == "ball") ++balls;
                if (r->mesh() == "park") ++parks;
                break;
            case cv::RendererKind::Line:
                EXPECT_EQ(r->mesh(), "net");
                EXPECT_NE(r->object().get_component<cv::Cloth>(), nullptr) << "a net is drawn from its cloth";
                ++nets;
                break;
            default:
                break;
        }
    }
    // Floor, board, pole, rim, park, two players and the thrown ball.
    EXPECT_GE(pieces, 8);
    EXPECT_GE(balls, 1);
    EXPECT_EQ(parks, 1) << "one park, around the one court";
    EXPECT_EQ(nets, 1);
}

TEST_F(RenderContent, BoxPiecesMatchTheirColliders) {
    const auto* floor = Object("Floor").get_component<cv::BoxCollider>();
    const auto* board = Object("Board").get_component<cv::BoxCollider>();
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(floor->size(), shapes::CourtFloor().box_size) << "the court's lines are drawn at scale 1";
    EXPECT_EQ(board->size(), shapes::Backboard().box_size);
    EXPECT_EQ(floor->center(), glm::vec3(0.0f));
}

TEST_F(RenderContent, RimMeshRunsOnTheContentsRim) {
    cv::SceneObject& rim = Object("Rim");
    // The content's rim: a ring of solid segments around the Rim object's origin.
    double sum = 0.0;
    int segments = 0;
    for (std::size_t i = 0; i < rim.child_count(); ++i) {
        const glm::vec3 p = rim.child(i).transform().local_position();
        EXPECT_NEAR(p.y, 0.0f, 1e-6f);
        sum += std::hypot(p.x, p.z);
        ++segments;
    }
    ASSERT_GT(segments, 8);
    // The mesh's ring runs through the segments' centres, and its bracket ends on the board's face.
    const MeshData mesh = shapes::Rim();
    double ring = 0.0;
    const auto ring_vertices = render_test::part_vertices(mesh, "ring");
    ASSERT_FALSE(ring_vertices.empty());
    for (const std::uint32_t v : ring_vertices)
        ring += std::hypot(mesh.vertices[v].position.x, mesh.vertices[v].position.z);
    EXPECT_NEAR(sum / segments, ring / static_cast<double>(ring_vertices.size()), 1e-4);
    float bracket_end = 0.0f;
    for (const std::uint32_t v : render_test::part_vertices(mesh, "bracket"))
        bracket_end = std::min(bracket_end, mesh.vertices[v].position.z);
    const cv::SceneObject& board = Object("Board");
    const float face =
        board.transform().position().z - board.get_component<cv::BoxCollider>()->size().z * 0.5f;
    EXPECT_NEAR(face - rim.transform().position().z, -bracket_end, 1e-4f);
    // The rim's -z (where the bracket goes) points at the board.
    const glm::vec3 towards_bracket = rim.transform().transform_direction({0.0f, 0.0f, -1.0f});
    EXPECT_GT(towards_bracket.z, 0.99f);
}

TEST_F(RenderContent, CourtMarkingsLineUpWithTheHoop) {
    using namespace measures;
    const cv::SceneObject& floor = Object("Floor");
    const glm::vec3 rim = Object("Rim").transform().position();
    // The basket's spot on the floor mesh, in the world: under the rim's centre.
    const glm::vec3 spot = floor.transform().transform_point(
        {0.0f, kFloorSize.y * 0.5f, kCourtLength * 0.5f - kBasketFromBaseline});
    EXPECT_NEAR(spot.x, rim.x, 1e-4f);
    EXPECT_NEAR(spot.z, rim.z, 1e-4f);
    EXPECT_NEAR(spot.y, 0.0f, 1e-4f) << "the floor's top is the ground plane";
    EXPECT_NEAR(rim.y, 3.05f, 1e-4f);
    // The park is built around the floor's centre, and stands there.
    EXPECT_EQ(Object("Park").transform().position(), floor.transform().position());
}

TEST_F(RenderContent, FigureReachesTheBallHoldAtTheRelease) {
    cv::SceneObject* user = scene_.scene().find_object_with_tag("Player");
    ASSERT_NE(user, nullptr);
    const cv::SceneObject* hold = user->find_child("BallHold");
    const cv::SceneObject* model = user->find_child("Model");
    ASSERT_NE(hold, nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform().local_position(), glm::vec3(0.0f)) << "figure space is the player's";
    PosedFigure release;
    pose_figure(figure_pose(FigureAction::Shoot, 0.2f), release);
    const glm::vec3 between =
        (figure_point(release, FigureBone::HandL, kPalm) + figure_point(release, FigureBone::HandR, kPalm)) *
        0.5f;
    // The ball's hold lies between the palms, give or take the ball's radius.
    EXPECT_LT(glm::distance(between, hold->transform().local_position()), 0.12f);
}

TEST_F(RenderContent, PlayerAnimatorStatesPickTheirActions) {
    cv::SceneObject* user = scene_.scene().find_object_with_tag("Player");
    ASSERT_NE(user, nullptr);
    const cv::Animator* animator = user->get_component_in_children<cv::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr);
    int gestures = 0;
    for (const cv::AnimatorState& state : animator->controller()->states) {
        SCOPED_TRACE(state.name);
        const FigureAction action = figure_action_for(state.name, state.clip);
        if (state.name == "Idle" || state.name == "Transition") {
            EXPECT_EQ(action, FigureAction::Idle);
        } else if (state.name == "Shoot") {
            EXPECT_EQ(action, FigureAction::Shoot);
        } else if (state.name == "Exhausted") {
            EXPECT_EQ(action, FigureAction::Exhausted);
        } else if (state.name == "ShowMuscle") {
            EXPECT_EQ(action, FigureAction::Muscle);
        } else if (state.name.rfind("Gesture", 0) == 0) {
            EXPECT_EQ(action, FigureAction::Gesture);
            ++gestures;
        } else {
            ADD_FAILURE() << "a state the figure has no pose for";
        }
    }
    EXPECT_GT(gestures, 0);
    // The default state is playing now.
    EXPECT_EQ(figure_action_for(animator->current_state_name(), animator->current_clip_name()),
              FigureAction::Idle);
}

}  // namespace
