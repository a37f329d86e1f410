#pragma once
// A player's numbers for the level it was spawned with: who it is, its stamina capacity, accuracy
// and income, and the points and shots of this level (which start from zero with every level).
#include <string>

#include "platform/core/component.h"

class PlayerStats : public cv::Component {
public:
    // Seconds between two AI shots (the opponent's stat setter sets it; the user's is unused).
    float m_shootDuration = 3.0f;
    // Seconds of holding a full stamina allows.
    float Stamina = 10.0f;
    std::string PlayerName = "YOU";
    // A player category value: Rookie1 = 1 up to Legend5 = 20.
    int PlayerCategory = 1;
    int MatchPoint = 0;
    // Shots attempted; grows by whole steps.
    float ShootCount = 0.0f;
    // Percent.
    int ShootAccuracy = 0;
    // Money of one normal basket.
    int InComePerShoot = 0;
    // Points of one basket: the current zone's.
    int PointPerShoot = 3;

    [[nodiscard]] float ShootDuration() const { return m_shootDuration; }

    // MatchPoint += PointPerShoot, for every basket (the zone's points, whatever the name says).
    void Add3PointToMatchPts() { MatchPoint += PointPerShoot; }
    void UpdateShootCount() { ShootCount += 1.0f; }
    // Field-goal percentage, taking every basket as 3 points: MatchPoint / (3 ShootCount) in
    // percent, rounded half to even, at most 100; 0 without attempts.
    [[nodiscard]] int GetPlayerFG() const;
};
