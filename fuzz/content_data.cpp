// The content loaders over any bytes given as one of content/data's files: a file loads or is
// refused with a message naming it, and content that loads keeps the rules the game counts on
// (unique camera names, a playable league, leaderboard look-ups for every rank). The zones, sounds
// and level files make game objects whose code needs most of game/ (the zone manager, the players,
// the sound manager, every template), and are left to the content tests.
//
// Input: one byte choosing the file (camera sections, environments, leaderboard, league), then
// its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "content/CameraContent.h"
#include "content/EnvironmentContent.h"
#include "content/LeaderboardContent.h"
#include "content/LeagueContent.h"
#include "fuzz/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path folder = FuzzTempFolder("content");
    return folder;
}

fs::path Write(std::string_view name, std::string_view bytes) {
    const fs::path file = Folder() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
    return file;
}

// A refusal names the file it is about.
template <typename T>
bool Loaded(const cv::Result<T>& result, std::string_view file) {
    if (!result && !result.error().starts_with(file)) std::abort();
    return result.ok();
}

const CameraContent& BuiltInCameras() {
    static const CameraContent cameras = [] {
        auto loaded = LoadCameraContent(fs::path(COURTVALE_CONTENT_DIR) / "camera_sections.json");
        if (!loaded) std::abort();
        return std::move(loaded).value();
    }();
    return cameras;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const CameraContent& cameras = BuiltInCameras();
    switch (data[0] % 4) {
        case 0: {
            const auto loaded = LoadCameraContent(Write("camera_sections.json", bytes));
            if (!Loaded(loaded, "camera_sections.json")) break;
            std::set<std::string> names;
            for (const auto& section : loaded->sections) {
                if (!names.insert(section->name).second || loaded->Find(section->name) != section.get())
                    std::abort();
            }
            break;
        }
        case 1: {
            const auto loaded = LoadEnvironmentContent(Write("environments.json", bytes), cameras);
            static_cast<void>(Loaded(loaded, "environments.json"));
            break;
        }
        case 2: {
            const auto loaded = LoadLeaderboardContent(Write("leaderboard.json", bytes));
            if (!Loaded(loaded, "leaderboard.json")) break;
            const int covered = loaded->CoveredRanks();
            if (covered < 1 || !loaded->BandOf(1)) std::abort();
            for (const int rank : {0, 1, covered / 2, covered, covered + 1}) {
                static_cast<void>(loaded->GetCategoryByRank(rank));
                static_cast<void>(loaded->GetOpponentCategory(rank));
                static_cast<void>(loaded->GetSpriteByCellColor(loaded->GetColorByRank(rank)));
            }
            break;
        }
        case 3: {
            const auto loaded = LoadLeagueContent(Write("league.json", bytes));
            if (!Loaded(loaded, "league.json")) break;
            if (!CheckLeague(loaded->teams->OpponentTeams)) std::abort();
            break;
        }
    }
    return 0;
}
