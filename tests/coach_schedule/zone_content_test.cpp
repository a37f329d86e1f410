// The authored zones: a schedule that matches the default remote text, spots on a real court, and
// cameras that frame the shooter and the hoop on a portrait screen. And the loader's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <string>

#include "content/ZoneContent.h"
#include "zone_fixture.h"

namespace zone_test {
namespace {

// Loads the authored zones.json through LoadZoneContent and checks the result by measurement, then
// feeds the same loader deliberately bad files. Distances and facing are taken on the floor
// against kRim, while framing is judged in kPortrait pixels. AuthoredZonesTest loads the file
// before each of its tests, and a failed load ends that test in SetUp. Only the camera test calls
// MakeEngine, since the other checks read plain data. BadZonesTest does not use that fixture: it
// writes each case to a temporary folder and searches the returned error.
const glm::vec3 kRim{0.0f, 3.05f, 12.0f};
// Width then height in pixels, so the middle of the picture is (540, 960); the camera test's
// bounds are derived from these numbers.
const glm::vec2 kPortrait{1080.0f, 1920.0f};

// Drops y so that the rim's height does not count: from (0, 0, 5) the rim is 7 m away here, but
// about 7.6 m in a straight line.
float Horizontal(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Degrees between the way a placement faces (its +z) and the way to the rim, on the floor.
float FacingError(const DataHolder& h) {
    const glm::vec3 forward = cv::quat_from_euler(h.euler) * glm::vec3(0.0f, 0.0f, 1.0f);
    // Dropping y shortens a tilted vector, so it is normalized again before the dot product.
    const glm::vec2 f = glm::normalize(glm::vec2(forward.x, forward.z));
    const glm::vec2 toRim = glm::normalize(glm::vec2(kRim.x - h.position.x, kRim.z - h.position.z));
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
    // hence the clamp. The angle has no sign, so left and right errors read alike.
    return glm::degrees(std::acos(std::clamp(glm::dot(f, toRim), -1.0f, 1.0f)));
}

class AuthoredZonesTest : public ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        auto loaded = LoadZoneContent(DefaultContentDir() / "zones.json");
        ASSERT_TRUE(loaded) << loaded.error();
        // Reached only after the assertion above, because value() is meant for a load that
        // succeeded.
        zones_ = std::move(loaded).value();
    }
    ZoneContent zones_;
};

TEST_F(AuthoredZonesTest, FourZonesWithTheDefaultTargets) {
    // An assertion rather than an expectation, because the loops below index zones 0 to 3.
    ASSERT_EQ(zones_.zones.size(), 4u);
    const int targets[] = {30, 80, 20, 5};
    for (std::size_t i = 0; i < 4; ++i) {
        const ShootZone& z = *zones_.zones[i];
        EXPECT_EQ(z.ShootCountToPassZone(), targets[i]) << z.GetZoneName();
        EXPECT_FALSE(z.GetZoneName().empty());
        EXPECT_GE(z.m_subZones.size(), 2u) << z.GetZoneName();
        EXPECT_GE(z.GetPointPerShoot(), 2);
        EXPECT_GT(z.AccuracyEffect(), 0.0f);
        EXPECT_GT(z.GetZoneBarProperties().PerfectHeight(), 0.0f);
        // The ball rises above the straight line and lands on it.
        EXPECT_NEAR(z.BallYCurve().evaluate(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(z.BallYCurve().evaluate(1.0f), 0.0f, 1e-6f);
        EXPECT_GT(z.BallYCurve().evaluate(0.5f), 0.5f);
    }
    // Starts at 1 so that each zone has a predecessor. The comparisons are strict: two
    // neighbouring zones with equal values fail.
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_LT(zones_.zones[i]->AccuracyEffect(), zones_.zones[i - 1]->AccuracyEffect())
            << "further is harder";
        EXPECT_GT(zones_.zones[i]->BallYCurve().evaluate(0.5f),
                  zones_.zones[i - 1]->BallYCurve().evaluate(0.5f))
            << "further shots arc higher";
    }
}

TEST_F(AuthoredZonesTest, EverySpotFacesTheHoopFromTwoToSevenAndAHalfMetres) {
    // Starting values outside the allowed range, so the first spot replaces both. With no spots at
    // all they stay 100 and 0, and the two checks after the loop fail.
    float nearest = 100.0f, farthest = 0.0f;
    for (const auto& sub : zones_.subZones) {
        const float d = Horizontal(sub->m_playerDataHolder.position, kRim);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
        // The millimetre of slack lets a spot authored at exactly 2 m pass when rounding gives
        // 1.9999.
        EXPECT_GE(d, 2.0f - 1e-3f) << sub->m_name;
        EXPECT_LE(d, 7.5f + 1e-3f) << sub->m_name;
        EXPECT_NEAR(sub->m_playerDataHolder.position.y, 0.0f, 1e-6f) << sub->m_name << " stands on the floor";
        EXPECT_LT(FacingError(sub->m_playerDataHolder), 0.5f) << sub->m_name;
        EXPECT_LT(std::abs(sub->m_playerDataHolder.position.x), 7.5f) << sub->m_name << " is on the court";
        // The meter floats beside the shooter, the opponent stands near.
        EXPECT_LT(glm::distance(sub->m_shootBarDataHolder.position, sub->m_playerDataHolder.position), 1.6f);
        EXPECT_GT(sub->m_shootBarDataHolder.position.y, 0.8f);
        EXPECT_LT(Horizontal(sub->m_opponentPlayerDataHolder.position, sub->m_playerDataHolder.position),
                  2.0f);
        EXPECT_GT(Horizontal(sub->m_opponentPlayerDataHolder.position, sub->m_playerDataHolder.position),
                  0.8f);
        EXPECT_EQ(sub->m_shootCountsToPass.size(), 3u);
    }
    // The loop alone would accept every spot at 5 m; these two checks make the set reach both ends
    // of the range.
    EXPECT_LT(nearest, 3.0f);
    EXPECT_GT(farthest, 7.0f);
}

TEST_F(AuthoredZonesTest, EveryCameraFramesShooterAndHoopInPortrait) {
    MakeEngine();
    cv::SceneObject& holder = engine_->scene().create_object("Holder");
    cv::SceneObject& eye = engine_->scene().create_object("Eye", &holder);
    auto& camera = eye.add_component<cv::Camera>();
    // The pixel limits below hold for this field of view; another angle moves every point that is
    // off the centre.
    camera.set_field_of_view(60.0f);
    for (const auto& sub : zones_.subZones) {
        eye.transform().set_local_position(sub->m_camDataHolder.position);
        eye.transform().set_euler_angles(sub->m_camDataHolder.euler);
        const glm::vec3 spot = sub->m_playerDataHolder.position;
        EXPECT_GT(sub->m_camDataHolder.position.y, 2.0f) << sub->m_name << ": above the shooter";
        // A spot 5 m from the rim needs its camera more than 7 m from it, measured on the floor.
        EXPECT_GT(Horizontal(sub->m_camDataHolder.position, kRim), Horizontal(spot, kRim) + 2.0f)
            << sub->m_name << ": behind the shooter";

        const glm::vec3 rim = camera.world_to_screen(kRim, kPortrait);
        const glm::vec3 feet = camera.world_to_screen(spot, kPortrait);
        const glm::vec3 head = camera.world_to_screen(spot + glm::vec3(0.0f, 2.0f, 0.0f), kPortrait);
        // Checked first because a point behind the camera can still project to believable x and y
        // values.
        EXPECT_GT(rim.z, 0.0f) << sub->m_name;
        EXPECT_NEAR(rim.x, 540.0f, 60.0f) << sub->m_name << ": the hoop is centred";
        EXPECT_GT(rim.y, 200.0f) << sub->m_name;
        // Screen y grows downwards, so the upper half is below 960, and the lower limit of 200
        // keeps the rim off the top edge.
        EXPECT_LT(rim.y, 960.0f) << sub->m_name << ": the hoop sits in the upper half";
        EXPECT_LT(feet.y, 1920.0f) << sub->m_name << ": the shooter's feet are in the picture";
        // With the rim at y = 500, the point 2 m above the spot must project below y = 600.
        EXPECT_GT(head.y, rim.y + 100.0f) << sub->m_name << ": the head stays below the rim";
    }
}

// The loader refuses files an author got wrong, naming the file and the member.
struct BadZonesCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string text;
    const char* errorText;
    friend void PrintTo(const BadZonesCase& c, std::ostream* os) { *os << c.name; }
};

class BadZonesTest : public ::testing::TestWithParam<BadZonesCase> {};

// A sub-zone shared by the zone-level cases, so that the member added after it is what the loader
// objects to.
constexpr const char* kSubZone =
    R"({"name": "a", "camera": {"position": [0, 3, 2], "euler": [10, 0, 0]}, "player": {"position": [0, 0, 7]}})";

// The members are pasted straight after the subZones array, so the text must begin with a comma,
// as in `, "pointPerShoot": -1`.
std::string ZoneWith(const std::string& members) {
    return R"({"zones": [{"name": "z", "subZones": [)" + std::string(kSubZone) + "]" + members + "}]}";
}

TEST_P(BadZonesTest, IsRefusedWithWhereItWentWrong) {
    const BadZonesCase& c = GetParam();
    TempFolder folder("zones-bad");
    const auto file = folder.path() / "zones.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(file) << c.text;
    const auto loaded = LoadZoneContent(file);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().find("zones.json"), std::string::npos) << loaded.error();
    EXPECT_NE(loaded.error().find(c.errorText), std::string::npos) << loaded.error();
}

// Expected paths count from zero. A bad element inside a number list is looked for under the
// list's own name: [5, 0] is expected as shootCountsToPass, with no element index.
INSTANTIATE_TEST_SUITE_P(
    Files, BadZonesTest,
    ::testing::Values(
        BadZonesCase{"NotJson", "{\"zones\": [", "malformed"},
        BadZonesCase{"NoZones", R"({"zones": []})", "at least one zone"},
        BadZonesCase{"NoSubZones", R"({"zones": [{"name": "z", "subZones": []}]})", "zones[0].subZones"},
        BadZonesCase{"TargetZero", ZoneWith(R"(, "shootCountToPass": 0)"), "zones[0].shootCountToPass"},
        BadZonesCase{"NegativePoints", ZoneWith(R"(, "pointPerShoot": -1)"), "zones[0].pointPerShoot"},
        BadZonesCase{"TwoNumberPosition",
                     R"({"zones": [{"name": "z", "subZones": [{"camera": {"position": [0, 3]}}]}]})",
                     "zones[0].subZones[0].camera.position"},
        BadZonesCase{"CurveKeyOfOneNumber", ZoneWith(R"(, "ballYCurve": {"keys": [[0]]})"),
                     "zones[0].ballYCurve"},
        BadZonesCase{"SubZoneTargetZero",
                     R"({"zones": [{"name": "z", "subZones": [{"shootCountsToPass": [5, 0]}]}]})",
                     "zones[0].subZones[0].shootCountsToPass"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zone_test
