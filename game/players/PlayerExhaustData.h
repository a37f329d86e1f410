#pragma once
// A player's stamina in seconds of holding, counted upward as exhaustion: CurrentExhaustionTime
// runs from 0 (fresh) to MaxExhaustionTime (spent); the stamina left is their difference. A shot's
// cost may leave it up to one tween step above the capacity until the next wear step limits it.
//
// The two thresholds are authored as fractions of the capacity and read in seconds. The shot cost
// scales with the stamina track's first level (the base stamina, not the bought one) and the rest
// speed with the bought stamina over the first (the rated stamina). In a scene without a stamina
// track (small fixtures) the rated stamina is 1 and the first level counts as the capacity itself.
struct PlayerExhaustData {
    // Authored.
    float m_sweatParticleStartTime = 0.6f;  // fraction of the capacity where sweating starts
    float m_beingRedStartTime = 0.75f;      // fraction of the capacity where the skin reddens
    float m_exhaustAmountPerShoot = 0.03f;  // times the first stamina level: seconds one shot costs
    float m_tireSpeed = 1.0f;               // exhaustion per second of holding
    float m_restSpeed = 5.0f;               // recovery per second of rest, times the rated stamina

    // Seconds of exhaustion so far.
    float CurrentExhaustionTime = 0.0f;
    // The capacity, copied from PlayerStats.Stamina; always a positive number of seconds.
    float MaxExhaustionTime = 10.0f;

    [[nodiscard]] float SweatParticleStartTime() const {
        return m_sweatParticleStartTime * MaxExhaustionTime;
    }
    [[nodiscard]] float BeingRedStartTime() const { return m_beingRedStartTime * MaxExhaustionTime; }
    // Seconds of exhaustion one released shot costs.
    [[nodiscard]] float ExhaustAmountPerShoot() const;
    [[nodiscard]] float TireSpeed() const { return m_tireSpeed; }
    // Seconds of exhaustion one second of rest takes away.
    [[nodiscard]] float RestSpeed() const;
};
