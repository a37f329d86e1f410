/*
 * Counts matches in the store and picks the training environment from a stored index.
 * IncreaseMatchCount only counts; the change waits for ChangeEnvironmentIfEnoughMatchPlayed, which
 * compares the count with the remote threshold, moves the index on if it is reached, and then
 * loads the environment either way.
 */
#include "game/game_flow/EnvironmentChanger.h"

#include <cmath>
#include <limits>

#include "game/game_flow/EnvironmentSetHolder.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "game/services/SaturatingAdd.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

// i within [0, count), counting round from the end for negative values.
int Wrapped(int i, int count) {
    // The remainder keeps the sign of i, so count is added before the second one: -1 of 4 gives
    // -1, then 3. count must be above zero.
    return ((i % count) + count) % count;
}

}  // namespace

void EnvironmentChanger::awake() {
    Instance = this;
    SetThresholdWithRemote();
    if (m_environmentSetHolder) {
        _environmentSets = m_environmentSetHolder->UserAndCamTransformSets;
    } else {
        cv::log::error(
            "EnvironmentChanger: no environment set holder is authored; environments cannot change.");
    }
}

void EnvironmentChanger::on_destroy() {
    if (Instance == this) Instance = nullptr;
}

void EnvironmentChanger::SetThresholdWithRemote() {
    const float remote = RemoteConfigUtility::GetInstance().GetRemoteFloatWithKey(
        RemoteKey::MATCH_COUNT_TO_CHANGE_ENV, 5.0f, true);
    // Truncated toward zero; a value beyond int's range keeps to its end of it.
    const double truncated = std::trunc(static_cast<double>(remote));
    // Both ends are tested before the cast, because converting a double outside int's range is
    // undefined. A remote 5.9 becomes 5.
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) {
        _thresholdToChangeEnv = std::numeric_limits<int>::max();
    } else if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) {
        _thresholdToChangeEnv = std::numeric_limits<int>::min();
    } else {
        _thresholdToChangeEnv = static_cast<int>(truncated);
    }
}

void EnvironmentChanger::IncreaseMatchCount() {
    cv::Store::current().set_int(MATCH_COUNT, SaturatingAdd(GetMatchCount(), 1));
}

int EnvironmentChanger::GetMatchCount() const {
    return cv::Store::current().get_int(MATCH_COUNT, 0);
}

void EnvironmentChanger::SetMatchCount(int number) {
    cv::Store::current().set_int(MATCH_COUNT, number);
}

int EnvironmentChanger::GetCurrentEnvIndex() const {
    return cv::Store::current().get_int(CURRENT_ENV_PREF, 0);
}

int EnvironmentChanger::GetLoopedNextEnvIndex() const {
    const int count = static_cast<int>(_environmentSets.size());
    if (count == 0) {
        cv::log::error("EnvironmentChanger: there are no environments to move to; staying at environment 0.");
        return 0;
    }
    // With 4 environments, index 3 becomes 4 and wraps to 0.
    return Wrapped(SaturatingAdd(GetCurrentEnvIndex(), 1), count);
}

void EnvironmentChanger::IncreaseCurrentEnvIndex() {
    cv::Store::current().set_int(CURRENT_ENV_PREF, GetLoopedNextEnvIndex());
}

void EnvironmentChanger::ChangeEnvironmentIfEnoughMatchPlayed() {
    // A threshold of 0 or less is met by any count from 0 up, so the environment then changes on
    // every call.
    if (GetMatchCount() >= _thresholdToChangeEnv) {
        SetMatchCount(0);
        IncreaseCurrentEnvIndex();
    }
    const int count = static_cast<int>(_environmentSets.size());
    if (count == 0) return;
    const int stored = GetCurrentEnvIndex();
    int index = stored;
    if (stored < 0 || stored >= count) {
        // The wrapped index serves this load only and the stored one is left alone: a stored 6
        // with 4 environments loads 2.
        index = Wrapped(stored, count);
        cv::log::error(
            "EnvironmentChanger: stored environment {} is not one of the {} environments; loading {}.",
            stored, count, index);
    }
    _environmentSets[static_cast<std::size_t>(index)].LoadEnvironment();
}
