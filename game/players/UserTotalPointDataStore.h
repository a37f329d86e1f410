#pragma once
// The user's lifetime match points, in the store under "TotalPts". Each basket in a match counts
// 3, whatever the zone's points.
class UserTotalPointDataStore {
public:
    static constexpr const char* TOTAL_PTS_PREF_KEY = "TotalPts";

    [[nodiscard]] static int GetTotalPts();
    static void Add3PointToTotalPts();
};
