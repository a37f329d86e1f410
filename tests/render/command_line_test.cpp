// The game binary in a window, as scripts and people run it: repeated screenshots, the frame
// figures, the empty window they are compared with, and refusals of bad values.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/render/render_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace render_test;

// `environment` goes before the binary: "env -u DISPLAY" and the like.
int Courtvale(const std::string& arguments, const std::filesystem::path& log,
              const std::string& environment = "") {
    const std::string command = environment + std::string(" \"") + COURTVALE_BINARY + "\" " + arguments +
                                " >\"" + log.string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CommandLine : public ::testing::Test {
protected:
    test_support::TempFolder folder_{"window-cli"};
    std::string Log() const { return test_support::read_bytes(folder_ / "log.txt"); }
};

TEST_F(CommandLine, ScreenshotsAndFrameFiguresOfAWindowedRun) {
    REQUIRE_DISPLAY();
    const auto dir = folder_.path().string();
    ASSERT_EQ(Courtvale("--data-dir \"" + dir +
                            "/data\" --seconds 0.5 --window-size 360x640 --screenshot-at 0.1 \"" + dir +
                            "/a.png\" --screenshot-at 0.3 \"" + dir + "/shots/b.png\" --frame-stats \"" +
                            dir + "/frames.json\" --report \"" + dir + "/report.json\"",
                        folder_ / "log.txt"),
              0)
        << Log();
    for (const char* name : {"a.png", "shots/b.png"}) {
        const Image shot = LoadPng(folder_ / name);
        EXPECT_EQ(shot.width, 360) << name;
        EXPECT_EQ(shot.height, 640) << name;
    }
    const auto frames = nlohmann::json::parse(test_support::read_bytes(folder_ / "frames.json"));
    EXPECT_EQ(frames["mode"], "game");
    EXPECT_EQ(frames["width"], 360);
    EXPECT_GT(frames["frames"].get<int>(), 0);
    EXPECT_EQ(frames["frames"], frames["samples"].size());
    EXPECT_GT(frames["summary"]["draw_calls"]["p50"].get<double>(), 0) << "the scene and the UI were drawn";
    EXPECT_GT(frames["summary"]["triangles"]["max"].get<double>(), 100);
    EXPECT_GT(frames["summary"]["draw_ms"]["p50"].get<double>(), 0) << "the engine's draw step was timed";
    EXPECT_GE(frames["summary"]["frame_ms"]["max"].get<double>(),
              frames["summary"]["frame_ms"]["p99"].get<double>());
    EXPECT_GE(frames["summary"]["frame_ms"]["p99"].get<double>(),
              frames["summary"]["frame_ms"]["p50"].get<double>());
    // The report is the headless run's: the time reached, the states gone through.
    const auto report = nlohmann::json::parse(test_support::read_bytes(folder_ / "report.json"));
    EXPECT_GE(report["time"].get<double>(), 0.5);
    EXPECT_EQ(report["state"], "TrainingIntroState");
}

TEST_F(CommandLine, TheEmptyWindowOnlyClearsAndSwaps) {
    REQUIRE_DISPLAY();
    const auto dir = folder_.path().string();
    ASSERT_EQ(Courtvale("--empty-window --seconds 0.3 --frame-stats \"" + dir + "/empty.json\"",
                        folder_ / "log.txt"),
              0)
        << Log();
    const auto frames = nlohmann::json::parse(test_support::read_bytes(folder_ / "empty.json"));
    EXPECT_EQ(frames["mode"], "empty");
    EXPECT_EQ(frames["width"], 540);
    EXPECT_EQ(frames["height"], 960);
    EXPECT_GT(frames["frames"].get<int>(), 5);
    EXPECT_EQ(frames["summary"]["draw_calls"]["max"], 0);
    EXPECT_EQ(frames["summary"]["update_ms"]["max"], 0);
}

TEST_F(CommandLine, BadWindowValuesAreRefusedBeforeAWindowOpens) {
    // No display needed: these fail before one is asked for.
    const auto dir = folder_.path().string();
    const std::string cases[] = {
        "--screenshot-at soon \"" + dir + "/a.png\"",
        "--screenshot-at -1 \"" + dir + "/a.png\"",
        "--screenshot-at 1 \"" + dir + "/a.jpg\"",
        "--screenshot-at 1 \"" + dir + "/a\"",
        "--screenshot-at 1 \"" + dir + "/png\"",
        // No frame of the run would show it: refused before the run, not found missing after it.
        "--seconds 0.1 --screenshot-at 5 \"" + dir + "/late.png\"",
        "--seconds 1 --frame-dt 0.25 --screenshot-at 1.01 \"" + dir + "/late.png\"",
        "--window-size 540",
        "--window-size 0x960",
        "--seconds -2",
        "--frame-dt 0",
    };
    for (const std::string& arguments : cases) {
        EXPECT_EQ(Courtvale("--data-dir \"" + dir + "/data\" " + arguments, folder_ / "log.txt"), 2)
            << arguments;
        EXPECT_NE(Log().find("courtvale: "), std::string::npos) << arguments << ": " << Log();
        EXPECT_FALSE(std::filesystem::exists(folder_ / "data" / "prefs.sqlite3"))
            << arguments << " ran the game";
    }
}

// The run's last moment is a frame like any other: a screenshot at --seconds shows it.
TEST_F(CommandLine, AScreenshotAtTheRunsEndIsTaken) {
    REQUIRE_DISPLAY();
    const auto dir = folder_.path().string();
    for (const char* frameDt : {"--frame-dt 0.05", ""}) {
        std::filesystem::remove(folder_ / "end.png");
        ASSERT_EQ(Courtvale("--data-dir \"" + dir + "/data\" --window-size 180x320 --seconds 0.2 " + frameDt +
                                " --screenshot-at 0.2 \"" + dir + "/end.png\"",
                            folder_ / "log.txt"),
                  0)
            << frameDt << ": " << Log();
        EXPECT_EQ(LoadPng(folder_ / "end.png").width, 180) << frameDt;
    }
}

// Without a display SDL may still open an invisible window: the run says so and how to run
// instead, whether it goes on (SDL's off-screen driver) or cannot open a window at all.
TEST_F(CommandLine, WithoutADisplayTheRunSaysHowToRunInstead) {
    const auto dir = folder_.path().string();
    const int status = Courtvale("--data-dir \"" + dir + "/data\" --seconds 0", folder_ / "log.txt",
                                 "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_TRUE(status == 0 || status == 1) << status << ": " << Log();
    EXPECT_NE(Log().find("--headless"), std::string::npos) << Log();
    EXPECT_NE(Log().find("xvfb-run"), std::string::npos) << Log();
}

}  // namespace
