#pragma once
// The leaderboard's rank bands of content/data/leaderboard.json, top rank first.
#include <filesystem>

#include "game/league/LeaderboardData.h"
#include "platform/core/result.h"

// A missing or malformed file, no band, a band with a count below 1, an unknown category or
// colour, a colour that is not its category group's (legends yellow, pros purple, regulars green,
// rookies blue: the list finds a row's sprite by that colour) or a band without a row sprite is
// a failure naming the file and the member.
cv::Result<LeaderboardData> LoadLeaderboardContent(const std::filesystem::path& file);
