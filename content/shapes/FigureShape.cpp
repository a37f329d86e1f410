// A player: rigid parts on the figure's rig, each in its bone's space.
#include "content/shapes/Shapes.h"
#include "platform/render/figure_rig.h"

namespace shapes {

using cv::render::FigureBone;
using cv::render::MeshBuilder;
using cv::render::MeshData;

namespace {

int idx(FigureBone b) {
    return static_cast<int>(b);
}

// A paint's fourth component is its weight over the object's own colour: 0 leaves that colour
// alone, 1 covers it, and kTrim's 0.85 lets a little of it through.
constexpr glm::vec4 kNoPaint{0.0f};
constexpr glm::vec4 kHair{0.12f, 0.08f, 0.06f, 1.0f};
constexpr glm::vec4 kShoe{0.96f, 0.96f, 0.96f, 1.0f};
constexpr glm::vec4 kSole{0.15f, 0.15f, 0.17f, 1.0f};
constexpr glm::vec4 kSock{0.97f, 0.97f, 0.97f, 1.0f};
constexpr glm::vec4 kTrim{1.0f, 1.0f, 1.0f, 0.85f};

// Paint and bone stay set on the builder until changed, so a shape takes the last ones chosen.
// Coordinates are relative to that bone, which is why left and right limbs share the same numbers.
// A negative last argument makes a tapered box grow downwards from its start.
void SkinParts(MeshBuilder& b) {
    b.set_paint(kNoPaint);
    b.set_bone(idx(FigureBone::Head));
    b.cylinder({0.0f, -0.02f, 0.0f}, 0.055f, 0.05f, 0.11f, 6, false);
    b.sphere({0.0f, 0.19f, 0.0f}, 0.115f, 8, 6, false);
    b.box({0.0f, 0.175f, 0.112f}, {0.03f, 0.045f, 0.03f});
    b.box({-0.112f, 0.185f, 0.0f}, {0.025f, 0.05f, 0.035f});
    b.box({0.112f, 0.185f, 0.0f}, {0.025f, 0.05f, 0.035f});
    b.set_paint(kHair);
    // The hair rises from 0.235 to 0.31, just over the head sphere's top at 0.19 + 0.115 = 0.305,
    // so the crown stays covered.
    b.tapered_box({0.0f, 0.235f, -0.012f}, {0.235f, 0.23f}, {0.15f, 0.15f}, 0.075f);

    for (const float side : {-1.0f, 1.0f}) {
        const bool left = side < 0.0f;
        // The previous side ended on the sole's paint, so the skin has to be chosen again here.
        b.set_paint(kNoPaint);
        b.set_bone(idx(left ? FigureBone::UpperArmL : FigureBone::UpperArmR));
        b.box({0.0f, -0.01f, 0.0f}, {0.12f, 0.1f, 0.12f});
        b.tapered_box({0.0f, 0.0f, 0.0f}, {0.105f, 0.105f}, {0.085f, 0.085f}, -0.3f);
        b.set_bone(idx(left ? FigureBone::ForearmL : FigureBone::ForearmR));
        b.tapered_box({0.0f, 0.0f, 0.0f}, {0.085f, 0.085f}, {0.065f, 0.06f}, -0.27f);
        b.set_bone(idx(left ? FigureBone::HandL : FigureBone::HandR));
        b.box({0.0f, -0.06f, 0.0f}, {0.045f, 0.12f, 0.08f});

        b.set_bone(idx(left ? FigureBone::ThighL : FigureBone::ThighR));
        // The bare thigh begins at -0.27, where the shorts in JerseyParts end (0.04 - 0.31);
        // change one and the other must follow, or a gap or overlap appears.
        b.tapered_box({0.0f, -0.27f, 0.0f}, {0.14f, 0.14f}, {0.12f, 0.12f}, -0.18f);
        b.set_bone(idx(left ? FigureBone::ShinL : FigureBone::ShinR));
        b.tapered_box({0.0f, 0.0f, 0.0f}, {0.115f, 0.115f}, {0.09f, 0.09f}, -0.3f);
        b.set_paint(kSock);
        b.tapered_box({0.0f, -0.3f, 0.0f}, {0.094f, 0.094f}, {0.086f, 0.086f}, -0.1f);
        b.set_bone(idx(left ? FigureBone::FootL : FigureBone::FootR));
        b.set_paint(kShoe);
        b.box({0.0f, -0.02f, 0.045f}, {0.11f, 0.07f, 0.27f});
        b.set_paint(kSole);
        b.box({0.0f, -0.06f, 0.045f}, {0.115f, 0.02f, 0.28f});
    }
}

void JerseyParts(MeshBuilder& b) {
    b.set_paint(kNoPaint);
    b.set_bone(idx(FigureBone::Pelvis));
    b.box({0.0f, -0.03f, 0.0f}, {0.35f, 0.2f, 0.22f});
    b.set_bone(idx(FigureBone::Spine));
    b.tapered_box({0.0f, -0.01f, 0.0f}, {0.33f, 0.2f}, {0.37f, 0.21f}, 0.26f);
    b.set_bone(idx(FigureBone::Chest));
    b.tapered_box({0.0f, 0.0f, 0.0f}, {0.37f, 0.21f}, {0.42f, 0.23f}, 0.23f);
    // Collar trim and the side stripes, in the jersey's own colour lightened.
    b.set_paint(kTrim);
    b.tapered_box({0.0f, 0.225f, 0.0f}, {0.2f, 0.15f}, {0.16f, 0.12f}, 0.02f);
    b.box({-0.186f, 0.0f, 0.0f}, {0.012f, 0.4f, 0.12f});
    b.box({0.186f, 0.0f, 0.0f}, {0.012f, 0.4f, 0.12f});
    for (const float side : {-1.0f, 1.0f}) {
        b.set_paint(kNoPaint);
        b.set_bone(idx(side < 0.0f ? FigureBone::ThighL : FigureBone::ThighR));
        b.tapered_box({0.0f, 0.04f, 0.0f}, {0.18f, 0.18f}, {0.16f, 0.16f}, -0.31f);
        b.set_paint(kTrim);
        // At 0.164 the hem band is slightly wider than the shorts beneath it, about 0.161 at this
        // height, so it shows outside them.
        b.tapered_box({0.0f, -0.25f, 0.0f}, {0.164f, 0.164f}, {0.162f, 0.162f}, -0.025f);
    }
}

}  // namespace

MeshData Player() {
    MeshData mesh;
    mesh.skinned = true;
    MeshBuilder b(mesh);
    b.begin_part("jersey");
    JerseyParts(b);
    b.end_part();
    // The split has to fall between the two calls: the renderer's second material recolours
    // whatever follows it.
    b.next_submesh();
    b.begin_part("skin");
    SkinParts(b);
    b.end_part();
    b.finish();
    return mesh;
}

}  // namespace shapes
