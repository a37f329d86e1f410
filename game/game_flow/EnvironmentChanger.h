#pragma once
// Counts finished matches and, when asked, rotates the training environment after a remote number
// of them. Progress lives in the store: "current_env_index" and "match_count".
#include <vector>

#include "game/game_flow/EnvironemtSets.h"
#include "platform/core/component.h"

class EnvironmentSetHolder;

class EnvironmentChanger : public cv::Component {
public:
    inline static EnvironmentChanger* Instance = nullptr;
    static constexpr const char* CURRENT_ENV_PREF = "current_env_index";
    static constexpr const char* MATCH_COUNT = "match_count";

    const EnvironmentSetHolder* m_environmentSetHolder = nullptr;  // authored

    // After every finished match, won or lost.
    void IncreaseMatchCount();
    int GetMatchCount() const;
    void SetMatchCount(int number);
    int GetCurrentEnvIndex() const;
    void IncreaseCurrentEnvIndex();
    // The environment after the current one, back to the first after the last.
    int GetLoopedNextEnvIndex() const;
    // Matches per environment: the remote MATCH_COUNT_TO_CHANGE_ENV, truncated.
    void SetThresholdWithRemote();
    // Moves to the next environment once enough matches were played, then loads the current one.
    void ChangeEnvironmentIfEnoughMatchPlayed();

    int ThresholdToChangeEnv() const { return _thresholdToChangeEnv; }
    const std::vector<EnvironemtSets>& EnvironmentSets() const { return _environmentSets; }

protected:
    void awake() override;
    void on_destroy() override;

private:
    int _thresholdToChangeEnv = 5;
    std::vector<EnvironemtSets> _environmentSets;
};
