// Material and Renderer: properties by name and by id, shared handles against clones, material
// slots, and the game's three ways of changing a look (court surface, skin redness, a copied
// material).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anim_fixture.h"
#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/core/renderer.h"

namespace anim_test {
namespace {

using cv::Material;
using cv::Renderer;
using MaterialPtr = std::shared_ptr<Material>;

// Checks which users of a material see a change to it. Renderers hold shared handles in numbered
// slots, so editing a material shows on every renderer that uses it, while replacing a slot or
// editing a clone stays local. The material tests come first and cover property lookup by name or
// id; the renderer tests then build objects through the fixture's renderer helper and change their
// slots.
const cv::NameId kBaseColor = cv::name_id("_BaseColor");
constexpr glm::vec4 kSkin{0.8f, 0.6f, 0.5f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

TEST(MaterialTest, PropertiesByNameAndByIdAreTheSame) {
    const MaterialPtr m = Material::create("Skin");
    EXPECT_EQ(m->name(), "Skin");
    EXPECT_EQ(m->shader(), "lit");

    m->set_color("_BaseColor", kSkin);
    EXPECT_TRUE(m->has_color(kBaseColor));
    EXPECT_EQ(m->get_color(kBaseColor), kSkin);
    // The id and the name reach the same entry in both directions: written by name and read by id
    // above, the reverse here.
    m->set_color(kBaseColor, kRed);
    EXPECT_EQ(m->get_color("_BaseColor"), kRed);
    ASSERT_EQ(m->colors().size(), 1u) << "one property, not two";
    EXPECT_EQ(m->colors()[0].name, "_BaseColor");

    m->set_float("_Smoothness", 0.25f);
    EXPECT_EQ(m->get_float(cv::name_id("_Smoothness")), 0.25f);
    m->set_texture("_BaseMap", "court_wood");
    EXPECT_EQ(m->get_texture("_BaseMap"), "court_wood");
}

TEST(MaterialTest, MissingPropertiesReadAsZero) {
    const MaterialPtr m = Material::create();
    EXPECT_FALSE(m->has_color("_BaseColor"));
    // A missing colour reads as all zeros, alpha included, so only has_color tells it apart from a
    // colour that was set to zero.
    EXPECT_EQ(m->get_color("_BaseColor"), glm::vec4(0.0f));
    EXPECT_FALSE(m->has_float("_Metallic"));
    EXPECT_EQ(m->get_float("_Metallic"), 0.0f);
    EXPECT_FALSE(m->has_texture("_BaseMap"));
    EXPECT_EQ(m->get_texture("_BaseMap"), "");
    EXPECT_FALSE(m->has_color("_Metallic")) << "kinds are kept apart";
}

TEST(MaterialTest, PropertySetByIdFirstLearnsItsNameLater) {
    const MaterialPtr m = Material::create();
    // An id alone does not supply the name, so the entry is listed with an empty one until a call
    // by name reaches the same entry and fills it in.
    m->set_color(kBaseColor, kSkin);
    EXPECT_EQ(m->colors()[0].name, "");
    m->set_color("_BaseColor", kSkin);
    EXPECT_EQ(m->colors()[0].name, "_BaseColor");
}

TEST(MaterialTest, CloneIsIndependent) {
    const MaterialPtr original = Material::create("Skin", "lit");
    original->set_color("_BaseColor", kSkin);
    const MaterialPtr copy = original->clone();
    // Compares the two handles, not the contents: the clone must be another object even though its
    // values are equal.
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->name(), "Skin");
    EXPECT_EQ(copy->get_color("_BaseColor"), kSkin);
    copy->set_color("_BaseColor", kRed);
    EXPECT_EQ(original->get_color("_BaseColor"), kSkin);
}

class RendererTest : public EngineTest {
protected:
    // The mesh name is built from the object name, so "Player" gets "Player_mesh". An empty
    // material list leaves the renderer without slots.
    Renderer& renderer(const char* name, std::vector<MaterialPtr> materials,
                       cv::RendererKind kind = cv::RendererKind::Mesh) {
        Renderer& r = object(name).add_component<Renderer>(kind, std::string(name) + "_mesh");
        r.set_materials(std::move(materials));
        return r;
    }
};

TEST_F(RendererTest, KindMeshAndFlags) {
    Renderer& r = renderer("Player", {}, cv::RendererKind::SkinnedMesh);
    EXPECT_EQ(r.kind(), cv::RendererKind::SkinnedMesh);
    EXPECT_EQ(r.mesh(), "Player_mesh");
    EXPECT_TRUE(r.enabled());
    EXPECT_TRUE(r.cast_shadows());
    r.set_enabled(false);
    EXPECT_FALSE(r.is_active_and_enabled()) << "a hidden renderer";
    EXPECT_EQ(r.shared_material(), nullptr);
    // Reading a slot that does not exist gives null and does not fail, so callers have to check
    // before using the result.
    EXPECT_EQ(r.material(3), nullptr);
}

TEST_F(RendererTest, SharedMaterialChangesShowEverywhere) {
    const MaterialPtr jersey = Material::create("Jersey");
    Renderer& a = renderer("A", {jersey});
    Renderer& b = renderer("B", {jersey});
    jersey->set_color("_BaseColor", kRed);
    EXPECT_EQ(a.shared_material()->get_color("_BaseColor"), kRed);
    EXPECT_EQ(b.shared_material()->get_color("_BaseColor"), kRed);
}

TEST_F(RendererTest, CourtSurfaceReplacesSlotZeroOnly) {
    const MaterialPtr lines = Material::create("Lines");
    Renderer& court = renderer("Court", {Material::create("Wood"), lines});
    const MaterialPtr home = Material::create("HomeCourt");
    // Slot 0 is also what shared_material() returns, so both views must show the new material
    // while slot 1 keeps its own.
    court.set_material(0, home);
    EXPECT_EQ(court.shared_material(), home);
    EXPECT_EQ(court.material(1), lines);

    // The list-copy way: copy the shared list, replace an entry, assign it back.
    std::vector<MaterialPtr> list = court.materials();
    // The list is a copy, so this edit does not reach the renderer until set_materials hands it
    // back.
    list[1] = Material::create("Paint");
    court.set_materials(list);
    EXPECT_EQ(court.material(1)->name(), "Paint");
    EXPECT_EQ(court.material_count(), 2u);
}

TEST_F(RendererTest, SkinRednessOnAPrivateCopy) {
    // Two players share one skin material; one turns red through its own copy in slot 1.
    const MaterialPtr skin = Material::create("Skin");
    skin->set_color(kBaseColor, kSkin);
    const MaterialPtr uniform = Material::create("Uniform");
    Renderer& user = renderer("User", {uniform, skin}, cv::RendererKind::SkinnedMesh);
    Renderer& opponent = renderer("Opponent", {uniform, skin}, cv::RendererKind::SkinnedMesh);

    // The slot returns the handle that both players share, so the clone has to be made before any
    // colour is written; otherwise the opponent would turn red too.
    const MaterialPtr copy = user.material(1)->clone();
    // Read once, before the loop, so that each step blends from the original skin and does not
    // build on the previous step. At f = 0.25 the colour is (0.85, 0.45, 0.375, 1).
    const glm::vec4 start = copy->get_color(kBaseColor);
    for (const float f : {0.25f, 0.5f, 1.0f}) {
        copy->set_color(kBaseColor, start + (kRed - start) * f);
        user.set_material(1, copy);
    }
    EXPECT_EQ(user.material(1)->get_color(kBaseColor), kRed);
    EXPECT_EQ(opponent.material(1)->get_color(kBaseColor), kSkin) << "the shared skin is untouched";
    EXPECT_EQ(user.material(0), uniform);
}

TEST_F(RendererTest, MissingSlotIsAnErrorAndChangesNothing) {
    Renderer& r = renderer("Hoop", {Material::create("Rim")});
    // Must exist before the call below, so that the error it logs is captured.
    cv::log::Capture capture;
    // With one slot the only valid index is 0. set_material does not grow the list; it logs an
    // error and leaves the slots alone.
    r.set_material(2, Material::create("Net"));
    EXPECT_EQ(r.material_count(), 1u);
    EXPECT_EQ(r.material(0)->name(), "Rim");
    EXPECT_TRUE(capture.contains("renderer on 'Hoop': no material slot 2 (it has 1)", cv::log::Level::Error));
}

TEST_F(RendererTest, SharedMaterialOnAnEmptyRendererMakesASlot) {
    Renderer& r = renderer("Ball", {});
    const MaterialPtr leather = Material::create("Leather");
    // Unlike set_material with a missing slot, this creates slot 0 when the list is empty. The
    // second call below finds that slot and replaces its material, so the count stays at 1.
    r.set_shared_material(leather);
    ASSERT_EQ(r.material_count(), 1u);
    EXPECT_EQ(r.shared_material(), leather);
    const MaterialPtr fire = Material::create("Fire");
    r.set_shared_material(fire);
    EXPECT_EQ(r.material_count(), 1u);
    EXPECT_EQ(r.shared_material(), fire);
}

}  // namespace
}  // namespace anim_test
