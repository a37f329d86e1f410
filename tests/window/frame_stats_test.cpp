// Frame figures: percentiles, the summary and the file; and the window's command-line values.
#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/screenshot.h"
#include "app/window_runner.h"
#include "tests/support/temp_folder.h"

namespace {

// Checks the path of a frame's figures from the engine's phase times to a sample, then to
// percentiles in a summary and to a JSON file. Samples are collected with Add; Summary and Write
// both work from what has been added so far. The remaining tests cover the parsing of the window
// size and screenshot options, which report bad text through a result and not by throwing.
TEST(FrameStats, NearestRankPercentiles) {
    struct Case {
        std::vector<double> values;
        double q;
        double expected;
    };
    // Nearest rank takes the value at position ceil(q x n) of the sorted list, counted from 1. For
    // {1, 2, 3, 4}, 0.75 gives rank 3 and 0.76 gives 3.04, so rank 4. A q of 0 is raised to rank
    // 1, and an empty list gives 0.
    const Case cases[] = {
        {{}, 0.5, 0.0},          {{7}, 0.5, 7},           {{7}, 0.99, 7},         {{4, 1, 3, 2}, 0.5, 2},
        {{4, 1, 3, 2}, 0.75, 3}, {{4, 1, 3, 2}, 0.76, 4}, {{4, 1, 3, 2}, 0.0, 1}, {{4, 1, 3, 2}, 1.0, 4},
    };
    for (const Case& c : cases) {
        // Percentile gets a copy, so it is free to reorder the values without touching the case.
        std::vector<double> values = c.values;
        EXPECT_DOUBLE_EQ(Percentile(values, c.q), c.expected) << "q " << c.q << " of " << c.values.size();
    }
    // 1..100: p99 is 99, p50 is 50.
    std::vector<double> hundred;
    // Filled from high to low, so reading a rank without sorting first would give the wrong value.
    for (int i = 100; i >= 1; --i) hundred.push_back(i);
    std::vector<double> copy = hundred;
    EXPECT_DOUBLE_EQ(Percentile(copy, 0.99), 99);
    copy = hundred;
    EXPECT_DOUBLE_EQ(Percentile(copy, 0.5), 50);
}

TEST(FrameStats, SummaryAndFileHoldEveryFigure) {
    // A hundred samples go into stats built with 4, and the summary must count them all, so that
    // argument is no upper limit.
    FrameStats stats(4);
    for (int i = 1; i <= 100; ++i) {
        // Each column follows its own formula, so a mix-up between columns shows. At the 99th
        // frame draw is 2 x 99 = 198 ms, at the 50th the triangles are 100 + 50 = 150, and i % 3
        // never exceeds 2.
        stats.Add(FrameSample{i / 60.0, static_cast<float>(i), 0.5f, 2.0f * static_cast<float>(i), 10.0f,
                              i % 3, 100 + i});
    }
    const FrameSummary s = stats.Summary();
    EXPECT_EQ(s.frames, 100u);
    EXPECT_DOUBLE_EQ(s.updateMs.p50, 50);
    EXPECT_DOUBLE_EQ(s.updateMs.p99, 99);
    EXPECT_DOUBLE_EQ(s.updateMs.max, 100);
    EXPECT_DOUBLE_EQ(s.physicsMs.max, 0.5);
    EXPECT_DOUBLE_EQ(s.drawMs.p99, 198);
    EXPECT_DOUBLE_EQ(s.drawCalls.max, 2);
    EXPECT_DOUBLE_EQ(s.triangles.p50, 150);

    test_support::TempFolder folder("frame-stats");
    ASSERT_TRUE(stats.Write(folder / "f.json", "game", 540, 960, "GL test").ok());
    const auto j = nlohmann::json::parse(test_support::read_bytes(folder / "f.json"));
    EXPECT_EQ(j["mode"], "game");
    EXPECT_EQ(j["width"], 540);
    EXPECT_EQ(j["frames"], 100);
    EXPECT_DOUBLE_EQ(j["summary"]["update_ms"]["p99"].get<double>(), 99);
    ASSERT_EQ(j["samples"].size(), 100u);
    // A sample is written as a bare array in the order of the columns, so both must have the same
    // length.
    ASSERT_EQ(j["columns"].size(), j["samples"][0].size());
    EXPECT_DOUBLE_EQ(j["samples"][9][1].get<double>(), 10);  // update_ms of frame 10

    // Write does not create the parent folder; it returns the failure as a status.
    const cv::Status bad = stats.Write(folder / "missing" / "f.json", "game", 1, 1, "");
    EXPECT_FALSE(bad.ok());
}

// A file that could not be written is an error with the reason, also when the bytes are lost
// only on their way to the disk (/dev/full takes the open and refuses the write).
TEST(FrameStats, AFailedWriteIsAnErrorWithItsReason) {
    FrameStats stats(4);
    stats.Add(FrameSample{0.0, 1.0f, 1.0f, 1.0f, 1.0f, 1, 1});
    // So little text can sit in a stream's buffer until it is flushed, so the writer has to check
    // for errors after the flush and not just after the open.
    const cv::Status full = stats.Write("/dev/full", "game", 1, 1, "GL");
    ASSERT_FALSE(full.ok());
    EXPECT_NE(full.error().find("No space left on device"), std::string::npos) << full.error();

    // Two by two pixels at four bytes each make the 16 bytes.
    const Image image{2, 2, std::vector<std::uint8_t>(16, 255)};
    const cv::Status shot = WritePng(image, "/dev/full");
    ASSERT_FALSE(shot.ok());
    EXPECT_NE(shot.error().find("No space left on device"), std::string::npos) << shot.error();

    // The driver's text is outside text: bytes that are not UTF-8 do not stop the file.
    test_support::TempFolder folder("frame-stats");
    ASSERT_TRUE(stats.Write(folder / "f.json", "game", 1, 1, "Mesa \xff\xfe").ok());
    const auto j = nlohmann::json::parse(test_support::read_bytes(folder / "f.json"));
    // Each of the two bad bytes becomes U+FFFD, which is ef bf bd in UTF-8. By default nlohmann's
    // dump throws on such bytes, so the writer must ask for replacement.
    EXPECT_EQ(j["gl"], "Mesa \xef\xbf\xbd\xef\xbf\xbd");
}

// The input poll counts as update; each other phase keeps its own column.
TEST(FrameStats, GameFrameSampleTakesTheEnginesPhases) {
    const cv::Engine::PhaseTimes phases{.input = 0.0005, .physics = 0.002, .update = 0.003, .draw = 0.004};
    // Phases come in seconds and samples hold milliseconds: update is (0.0005 + 0.003) x 1000 =
    // 3.5.
    const FrameSample s = GameFrameSample(1.25, phases, 16.5, 7, 1234);
    // Every expected value is exact in a float.
    const struct {
        const char* column;
        double got;
        double expected;
    } columns[] = {{"time", s.time, 1.25},
                   {"update_ms", s.updateMs, 3.5},
                   {"physics_ms", s.physicsMs, 2.0},
                   {"draw_ms", s.drawMs, 4.0},
                   {"frame_ms", s.frameMs, 16.5},
                   {"draw_calls", static_cast<double>(s.drawCalls), 7},
                   {"triangles", static_cast<double>(s.triangles), 1234}};
    for (const auto& c : columns) EXPECT_DOUBLE_EQ(c.got, c.expected) << c.column;
}

TEST(WindowOptions, WindowSizes) {
    struct Case {
        const char* text;
        bool ok;
        glm::ivec2 size;
    };
    // Each side runs from 1 to 8192, both included, and the whole text has to match: a sign, a
    // fraction, a missing side or a third one is refused.
    const Case cases[] = {
        {"540x960", true, {540, 960}}, {"1x1", true, {1, 1}},    {"8192x8192", true, {8192, 8192}},
        {"0x960", false, {}},          {"540x", false, {}},      {"x960", false, {}},
        {"540*960", false, {}},        {"540x960x2", false, {}}, {"-540x960", false, {}},
        {"8193x10", false, {}},        {"", false, {}},          {"54.0x960", false, {}},
    };
    for (const Case& c : cases) {
        const auto r = ParseWindowSize(c.text);
        EXPECT_EQ(r.ok(), c.ok) << c.text;
        // EXPECT_EQ does not stop the test, so r is checked again before it is dereferenced.
        if (c.ok && r.ok()) {
            EXPECT_EQ(*r, c.size) << c.text;
        }
    }
}

TEST(WindowOptions, ScreenshotRequests) {
    const auto good = ParseScreenshotRequest("2.5", "shots/a.png");
    ASSERT_TRUE(good.ok());
    EXPECT_DOUBLE_EQ(good->seconds, 2.5);
    EXPECT_EQ(good->file, "shots/a.png");
    for (const char* bad : {"", "-1", "nan", "inf", "2s", "two"}) {
        // Common number parsers accept "nan" and "inf", so the time needs its own check that it is
        // finite, besides those for the sign and for trailing text.
        EXPECT_FALSE(ParseScreenshotRequest(bad, "a.png").ok()) << bad;
    }
    EXPECT_FALSE(ParseScreenshotRequest("1", "").ok());
    // Only PNG is written, so only a PNG name is taken; the ending's case is the file system's.
    for (const char* name : {"a.PNG", "shots.v2/a.png", ".hidden.png"}) {
        EXPECT_TRUE(ParseScreenshotRequest("1", name).ok()) << name;
    }
    // A name that is nothing but ".png" has no stem, unlike ".hidden.png", and "shots.png/" names
    // a folder.
    for (const char* name : {"a.jpg", "a", "png", "a.png.txt", "shots.png/", ".png"}) {
        const auto refused = ParseScreenshotRequest("1", name);
        ASSERT_FALSE(refused.ok()) << name;
        EXPECT_NE(refused.error().find(".png"), std::string::npos) << refused.error();
    }
}

}  // namespace
