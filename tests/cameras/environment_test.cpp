// Environment rotation: match counting, the threshold from remote configuration, and loading an
// environment's camera view. Plus the authored environments and camera sections.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/CameraContent.h"
#include "content/EnvironmentContent.h"
#include "game/players/UserPlayer.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "scene_fixture.h"

namespace camera_test {
namespace {

// Covers environment rotation in the running game scene and the loading of the camera and
// environment files. Saved values and remote configuration are set before Start where a test needs
// them. ChangeEnvironmentIfEnoughMatchPlayed compares the stored match count with the threshold;
// once it is reached, the count goes back to 0 and the index moves on by one, wrapping at the end.
// Either way the current environment is then loaded, which places the camera, the user and the
// shot meter.
EnvironmentChanger& Changer() {
    return *EnvironmentChanger::Instance;
}

TEST_F(GameSceneTest, ThreeEnvironmentsRunZeroOneTwoZero) {
    Start();
    ASSERT_EQ(Changer().EnvironmentSets().size(), 3u);
    std::vector<int> seen;
    // The index is read before each increase, so four rounds see 0, 1, 2, 0. The fourth increase
    // then takes it to 1, the value found in storage.
    for (int i = 0; i < 4; ++i) {
        seen.push_back(Changer().GetCurrentEnvIndex());
        Changer().IncreaseCurrentEnvIndex();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(Stored("current_env_index"), 1);
}

// The stored value is checked right after each call with no frame in between, so a count isn't
// lost if the game closes straight after a match.
TEST_F(GameSceneTest, EveryFinishedMatchCounts) {
    Start();
    for (int i = 1; i <= 3; ++i) {
        Changer().IncreaseMatchCount();
        EXPECT_EQ(Stored("match_count"), i);
        EXPECT_EQ(Changer().GetMatchCount(), i);
    }
    Changer().SetMatchCount(11);
    EXPECT_EQ(Stored("match_count"), 11);
}

// An empty remote leaves the key unset, so the built-in default applies. The errors field counts
// the log errors that mention the key.
struct ThresholdCase {
    const char* name;
    std::optional<std::string> remote;
    int expected;
    std::size_t errors;
    friend void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }
};

class ThresholdTest : public GameSceneTest, public ::testing::WithParamInterface<ThresholdCase> {};

// Truncation goes towards zero, so 2.9 becomes 2 and -1.5 becomes -1, not -2.
TEST_P(ThresholdTest, IsTheRemoteFloatTruncated) {
    const ThresholdCase& c = GetParam();
    if (c.remote) Remote("match_count_to_change_env", *c.remote);
    // Capturing starts before Start so that an error is seen whether the value is read during
    // start-up or at the call below.
    cv::log::Capture capture;
    Start();
    EXPECT_EQ(Changer().ThresholdToChangeEnv(), c.expected);
    // Counting just the errors that name the key keeps unrelated start-up messages from affecting
    // the result.
    std::size_t remoteErrors = 0;
    for (const auto& line : capture.lines()) {
        if (line.level == cv::log::Level::Error &&
            line.text.find("match_count_to_change_env") != std::string::npos)
            ++remoteErrors;
    }
    EXPECT_EQ(remoteErrors, c.errors);
}

// 1e12 doesn't fit an int, and converting it directly would be undefined behaviour in C++, so it
// is held at the largest int. Text that isn't a number falls back to the default of 5 and logs one
// error.
INSTANTIATE_TEST_SUITE_P(Values, ThresholdTest,
                         ::testing::Values(ThresholdCase{"Default", std::nullopt, 5, 0},
                                           ThresholdCase{"Fraction", "2.9", 2, 0},
                                           ThresholdCase{"NegativeFraction", "-1.5", -1, 0},
                                           ThresholdCase{"Huge", "1e12", 2147483647, 0},
                                           ThresholdCase{"Unreadable", "five", 5, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

struct RotationCase {
    const char* name;
    std::optional<std::string> threshold;
    int matches;
    int startEnv;
    int expectedMatches;
    int expectedEnv;
    friend void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }
};

class RotationTest : public GameSceneTest, public ::testing::WithParamInterface<RotationCase> {};

// The expected environment's view is checked even when the index stays the same, because a call
// below the threshold still loads the current environment.
TEST_P(RotationTest, ChangesOnlyAfterEnoughMatchesAndLoadsTheCurrentOne) {
    const RotationCase& c = GetParam();
    if (c.threshold) Remote("match_count_to_change_env", *c.threshold);
    Store("match_count", c.matches);
    Store("current_env_index", c.startEnv);
    Start();
    // The intro's own camera move has to be over, or it could overwrite the view that this test
    // checks.
    RunPastTheIntrosZoneMove();
    // Starting from a place that is no environment's view proves that the call moved the camera.
    Cam().set_local_position({50, 50, 50});

    Changer().ChangeEnvironmentIfEnoughMatchPlayed();
    Frames(2);
    EXPECT_EQ(Stored("match_count"), c.expectedMatches);
    EXPECT_EQ(Stored("current_env_index"), c.expectedEnv);
    const EnvironemtSets& env = Changer().EnvironmentSets()[static_cast<std::size_t>(c.expectedEnv)];
    EXPECT_EQ(Cam().local_position(), env.cameraSection->cameraDataHolder.position) << "the camera shows it";
}

// Reaching the threshold is enough: 5 of 5 moves on. With 12 matches the index goes one step, from
// 1 to 2, and the surplus of 7 is dropped with the count. A threshold of 0 is met by 0 matches, so
// every call moves on.
INSTANTIATE_TEST_SUITE_P(Counts, RotationTest,
                         ::testing::Values(RotationCase{"FourMatchesStay", std::nullopt, 4, 0, 4, 0},
                                           RotationCase{"FiveMatchesMoveOn", std::nullopt, 5, 0, 0, 1},
                                           RotationCase{"MoreThanEnoughMoveOnOnce", std::nullopt, 12, 1, 0,
                                                        2},
                                           RotationCase{"TheLastWrapsToTheFirst", std::nullopt, 5, 2, 0, 0},
                                           RotationCase{"RemoteTwo", "2", 2, 0, 0, 1},
                                           RotationCase{"RemoteTwoOneMatch", "2", 1, 1, 1, 1},
                                           RotationCase{"ZeroAlwaysMovesOn", "0", 0, 0, 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GameSceneTest, LoadingAnEnvironmentPlacesTheUserAndItsMeter) {
    Start();
    UserPlayer* user = StateMachine::Instance->UserPlayer;
    ASSERT_NE(user, nullptr);
    ASSERT_NE(user->ShootBarCanvasController(), nullptr);
    for (const EnvironemtSets& env : Changer().EnvironmentSets()) {
        // Moving the user away each round keeps one environment's placement from passing for the
        // next one's.
        user->transform().set_position({9, 9, 9});
        env.LoadEnvironment();
        EXPECT_EQ(user->transform().position(), env.playerDataHolder.position);
        EXPECT_NEAR(glm::distance(user->ShootBarCanvasController()->transform().position(),
                                  env.shootBarDataHolder.position),
                    0.0f, 1e-5f);
    }
}

// An index beyond the list is wrapped rather than used to read past its end: 7 modulo 3 is 1. No
// match count is stored here, so the threshold of 5 isn't reached and the index doesn't also
// advance.
TEST_F(GameSceneTest, AStoredEnvironmentOutsideTheListLoadsOneThatExists) {
    Store("current_env_index", 7);
    Start();
    RunPastTheIntrosZoneMove();
    cv::log::Capture capture;
    Changer().ChangeEnvironmentIfEnoughMatchPlayed();
    Frames(2);
    EXPECT_TRUE(capture.contains("stored environment 7 is not one of the 3 environments; loading 1",
                                 cv::log::Level::Error));
    EXPECT_EQ(Cam().local_position(),
              Changer().EnvironmentSets()[1].cameraSection->cameraDataHolder.position);
    EXPECT_EQ(Changer().GetLoopedNextEnvIndex(), 2);
}

// The authored environments and views: different courts, each seen from behind the shooter.
TEST_F(GameSceneTest, TheAuthoredEnvironmentsAreDistinctViewsOfTheShooter) {
    Start();
    const glm::vec3 rim{0.0f, 3.05f, 12.0f};
    const glm::vec2 portrait{1080.0f, 1920.0f};
    // A set drops duplicates, so its size at the end equals the number of environments only if
    // their court materials have different names.
    std::set<std::string> materials;
    for (const EnvironemtSets& env : Changer().EnvironmentSets()) {
        ASSERT_NE(env.cameraSection, nullptr);
        ASSERT_NE(env.courtMaterial, nullptr);
        materials.insert(env.courtMaterial->name());
        EXPECT_TRUE(env.courtMaterial->has_color("_BaseColor"));

        Cam().set_local_position(env.cameraSection->cameraDataHolder.position);
        Cam().set_euler_angles(env.cameraSection->cameraDataHolder.euler);
        const glm::vec3 rimOnScreen = cv::Camera::main()->world_to_screen(rim, portrait);
        const glm::vec3 feet = cv::Camera::main()->world_to_screen(env.playerDataHolder.position, portrait);
        EXPECT_GT(rimOnScreen.z, 0.0f);
        // Pixel rows count from the top, so these limits keep the rim in the upper half, clear of
        // the top 200 rows, and the feet limits below keep the shooter in the lower part of the
        // screen.
        EXPECT_GT(rimOnScreen.y, 200.0f);
        EXPECT_LT(rimOnScreen.y, 960.0f);
        EXPECT_GT(feet.z, 0.0f);
        EXPECT_LT(feet.y, 1920.0f);
        EXPECT_GT(feet.y, 1200.0f);
        EXPECT_LT(glm::distance(env.shootBarDataHolder.position, env.playerDataHolder.position), 1.6f);
    }
    EXPECT_EQ(materials.size(), 3u);
}

// The game looks views up by name, so renaming one of these in the file would break that lookup.
// An unknown name gives null rather than some other view.
TEST(AuthoredCameraSections, NameTheViewsTheMatchFlowUses) {
    const auto cameras = LoadCameraContent(DefaultContentDir() / "camera_sections.json");
    ASSERT_TRUE(cameras) << cameras.error();
    for (const char* name : {"Versus", "MatchIntro"}) {
        const CameraSection* s = cameras->Find(name);
        ASSERT_NE(s, nullptr) << name;
        // The manager treats a duration of 0 as an instant placement.
        EXPECT_GT(s->cameraDataHolder.duration, 0.0f) << name << " is a move, not a jump";
    }
    EXPECT_EQ(cameras->Find("Nowhere"), nullptr);
}

// Camera and environment files an author got wrong are refused, naming the file and the member.
struct BadFileCase {
    const char* name;
    // Also decides which of the two loaders the test calls.
    const char* file;
    std::string text;
    // A fragment of the message, usually the path of the offending member, so the rest of the
    // wording can change freely.
    const char* errorText;
    friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};

class BadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadFileTest, IsRefused) {
    const BadFileCase& c = GetParam();
    // The process id and the case name keep test processes that run side by side out of each
    // other's folders.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("courtvale-cameras-bad-" + std::to_string(::getpid()) + "-" + c.name);
    std::filesystem::create_directories(folder);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a loader opens it.
    std::ofstream(folder / c.file) << c.text;
    std::string error;
    // The authored sections are loaded as a sound base, because environments refer to camera
    // sections by name.
    const auto cameras = LoadCameraContent(DefaultContentDir() / "camera_sections.json");
    ASSERT_TRUE(cameras);
    if (std::string(c.file) == "camera_sections.json") {
        const auto loaded = LoadCameraContent(folder / c.file);
        ASSERT_FALSE(loaded);
        // The message is copied out because loaded ends with this branch.
        error = loaded.error();
    } else {
        const auto loaded = LoadEnvironmentContent(folder / c.file, *cameras);
        ASSERT_FALSE(loaded);
        error = loaded.error();
    }
    std::filesystem::remove_all(folder);
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.errorText), std::string::npos) << error;
}

// Each text has one mistake, so the expected message can't be hidden by another. The colour cases
// name the existing view Versus for that reason: one has three channels where four are needed, the
// other a channel of 2, above the limit of 1.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFileCase{"UnknownEase", "camera_sections.json",
                    R"({"sections": [{"name": "A", "movementType": "Wobbly"}]})", "sections[0].movementType"},
        BadFileCase{"NegativeDuration", "camera_sections.json",
                    R"({"sections": [{"name": "A", "duration": -1}]})", "sections[0].duration"},
        BadFileCase{"UnnamedSection", "camera_sections.json", R"({"sections": [{"duration": 1}]})",
                    "sections[0].name"},
        BadFileCase{"TwiceTheSameName", "camera_sections.json",
                    R"({"sections": [{"name": "A"}, {"name": "A"}]})", "'A' is used twice"},
        BadFileCase{"NoEnvironments", "environments.json", R"({"environments": []})",
                    "at least one environment"},
        BadFileCase{"UnknownView", "environments.json",
                    R"({"environments": [{"cameraSection": "Nowhere", "courtMaterial": {"name": "C"}}]})",
                    "unknown camera section 'Nowhere'"},
        BadFileCase{
            "ThreeChannelColour", "environments.json",
            R"({"environments": [{"cameraSection": "Versus", "courtMaterial": {"name": "C", "color": [1, 1, 1]}}]})",
            "environments[0].courtMaterial.color"},
        BadFileCase{
            "BrightColour", "environments.json",
            R"({"environments": [{"cameraSection": "Versus", "courtMaterial": {"name": "C", "color": [2, 1, 1, 1]}}]})",
            "environments[0].courtMaterial.color"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace camera_test
