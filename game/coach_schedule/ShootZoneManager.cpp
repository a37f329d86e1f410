/*
 * Keeps training's place in the schedule of zones and moves it on as baskets are scored.
 * UpdateZone checks the current zone; when its target is reached it first stores the next zone
 * index, or index 0 and a new loop number after the last zone, and then calls SetNewZone. That
 * clears the shared basket counter, places a sub-zone, raises ZoneChanged, and completes and
 * starts a level. The raised event leads back here to SetZoneShootCountFromRemote, which rewrites
 * the targets for the stored loop.
 */
#include "game/coach_schedule/ShootZoneManager.h"

#include <cstdint>
#include <string>

#include "game/coach_schedule/CoachSchedule.h"
#include "game/coach_schedule/ShootSubZone.h"
#include "game/coach_schedule/ShootZone.h"
#include "game/game_flow/GameManager.h"
#include "game/presentation/HoveringTextCanvasController.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "game/services/SaturatingAdd.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

using coach_schedule::ParseInt;
using coach_schedule::Scaled;
using coach_schedule::Split;
using coach_schedule::Trim;

void ShootZoneManager::awake() {
    auto& remote = RemoteConfigUtility::GetInstance();
    _isActiveBasedOnRemote = remote.GetRemoteBoolWithKey(RemoteKey::ENABLE_ZONE_SYSTEM, false, true);
    _multiplier = remote.GetRemoteFloatWithKey(RemoteKey::ZONE_MULTIPLIER, DEFAULT_MULTIPLIER, true);
    // Written as a negated test so that NaN, which fails the comparison, is replaced as well as
    // zero and negative values.
    if (!(_multiplier > 0.0f)) {
        cv::log::error("{} ZONE_MULTIPLIER {} cannot scale basket targets; using {}.", LOG_ORIGIN,
                       _multiplier, DEFAULT_MULTIPLIER);
        _multiplier = DEFAULT_MULTIPLIER;
    }
    if (m_shootZones.empty())
        cv::log::error("{} No shooting zone is authored: training has no schedule.", LOG_ORIGIN);
    // Needs _multiplier settled above, since the targets are scaled by it.
    SetZoneShootCountFromRemote();
}

void ShootZoneManager::on_enable() {
    // Targets depend on the loop number, which a zone change may have moved on, so they are worked
    // out again at each change.
    _zoneChanged = ZoneChanged.listen([this] { SetZoneShootCountFromRemote(); });
}

void ShootZoneManager::on_disable() {
    _zoneChanged.reset();
}

int ShootZoneManager::GetCurrentShootZoneIndex() const {
    const int index =
        _isActiveBasedOnRemote ? _defaultZoneIndex : cv::Store::current().get_int(ZONE_INDEX_PREF, 0);
    if (index >= 0 && index < static_cast<int>(m_shootZones.size())) return index;
    // One basket leads to several calls of this getter, so an index is logged only when it differs
    // from the last bad one.
    if (_reportedBadZoneIndex != index) {
        _reportedBadZoneIndex = index;
        cv::log::error("{} Zone {} is not one of the {} zones of the schedule; using zone 0.", LOG_ORIGIN,
                       index, m_shootZones.size());
    }
    // Returned for an empty schedule too, so callers check m_shootZones before indexing with it.
    return 0;
}

ShootZone* ShootZoneManager::GetCurrentShootZone() const {
    if (m_shootZones.empty()) return nullptr;
    return m_shootZones[static_cast<std::size_t>(GetCurrentShootZoneIndex())];
}

ShootZone* ShootZoneManager::GetNextShootZone() const {
    if (m_shootZones.empty()) return nullptr;
    // With 4 zones and zone 3 current, (3 + 1) % 4 gives zone 0.
    const auto next = static_cast<std::size_t>(GetCurrentShootZoneIndex() + 1) % m_shootZones.size();
    return m_shootZones[next];
}

int ShootZoneManager::GetCurrentZoneLoopIndex() const {
    return cv::Store::current().get_int(ZONE_LOOP_INDEX_PREF, 0);
}

bool ShootZoneManager::IsAllZoneFinished() const {
    if (m_shootZones.empty()) return false;
    return GetCurrentShootZoneIndex() == static_cast<int>(m_shootZones.size()) - 1 &&
           GetCurrentShootZone()->IsZoneCompletelyFinish();
}

void ShootZoneManager::UpdateZone() {
    ShootZone* zone = GetCurrentShootZone();
    if (!zone) return;
    // Tested first because the last zone also passes the plain finish test below, which would
    // store an index past the end: 4 in a schedule of 4 zones.
    if (IsAllZoneFinished()) {
        ResetZoneIndexPref();
        IncreaseZoneLoopIndex();
        SetNewZone();
    } else if (zone->IsZoneCompletelyFinish()) {
        IncreaseShootZoneIndex();
        SetNewZone();
    }
}

// From the zone in use, so that while pinned this stores _defaultZoneIndex + 1.
void ShootZoneManager::IncreaseShootZoneIndex() {
    cv::Store::current().set_int(ZONE_INDEX_PREF, SaturatingAdd(GetCurrentShootZoneIndex(), 1));
}

void ShootZoneManager::ResetZoneIndexPref() {
    cv::Store::current().set_int(ZONE_INDEX_PREF, 0);
}

void ShootZoneManager::IncreaseZoneLoopIndex() {
    // While pinned the stored loop is set to _defaultZoneIndex instead of counted, so finishing
    // again does not raise the targets further.
    const int loop = _isActiveBasedOnRemote ? _defaultZoneIndex : SaturatingAdd(GetCurrentZoneLoopIndex(), 1);
    cv::Store::current().set_int(ZONE_LOOP_INDEX_PREF, loop);
}

// Looks up the current zone afresh, so the caller must have written the new index and loop first.
// Raising the event before the log line lets the listener from on_enable set the new targets that
// the line reports.
void ShootZoneManager::SetNewZone() {
    ShootZone::ResetShootCount();
    LoadZoneRandomly(false);
    OnZoneChanged();
    if (const ShootZone* zone = GetCurrentShootZone()) {
        cv::log::info("{} Zone {} '{}' begins in loop {}: {} baskets to pass it.", LOG_ORIGIN,
                      GetCurrentShootZoneIndex(), zone->GetZoneName(), GetCurrentZoneLoopIndex(),
                      zone->ShootCountToPassZone());
        // The new zone's name rises over the court for a moment while the camera moves there.
        if (HoveringTextCanvasController* message = HoveringTextCanvasController::Instance)
            message->PlayAnimation(zone->GetZoneName());
    }
    GameManager* game = GameManager::Instance;
    if (!game) {
        cv::log::error("{} A new zone began without a GameManager: the level number stays.", LOG_ORIGIN);
        return;
    }
    game->LevelCompleted();
    game->LevelStarted();
}

void ShootZoneManager::LoadLastZone(bool loadOpponent) {
    const ShootZone* zone = GetCurrentShootZone();
    if (!zone) return;
    if (ShootSubZone* sub = zone->GetCurrentSubZone()) sub->LoadSubZoneDatas(loadOpponent);
}

void ShootZoneManager::LoadZoneRandomly(bool loadOpponent) {
    const ShootZone* zone = GetCurrentShootZone();
    if (!zone) return;
    const int count = static_cast<int>(zone->m_subZones.size());
    if (ShootSubZone* sub = zone->GetRandomSubZone(count, _isActiveBasedOnRemote))
        sub->LoadSubZoneDatas(loadOpponent);
}

void ShootZoneManager::LoadUnlockedRandomZone(bool loadOpponent) {
    if (GetCurrentZoneLoopIndex() > 0) {
        LoadZoneRandomly(false);
    } else {
        LoadZoneRandomly(loadOpponent);
    }
}

void ShootZoneManager::SetZoneShootCountFromRemote() {
    // Kept as a local for the whole method because the groups and values below are string_views
    // into it.
    const std::string text = RemoteConfigUtility::GetInstance().GetRemoteWithKey(
        RemoteKey::COACH_SCHEDULE, DEFAULT_COACH_SCHEDULE, true);
    if (Trim(text).empty()) {
        cv::log::info("{} The schedule is empty: the zones keep their targets.", LOG_ORIGIN);
        return;
    }

    const std::vector<std::string_view> schedules = coach_schedule::Groups(text);
    if (schedules.empty()) {
        cv::log::error("{} COACH_SCHEDULE '{}' holds no numbers: the zones keep their targets.", LOG_ORIGIN,
                       text);
        return;
    }

    int loop = GetCurrentZoneLoopIndex();
    // A negative remainder cast to size_t would index far outside the groups.
    if (loop < 0) {
        cv::log::error("{} Stored loop {} is below zero; scheduling as loop 0.", LOG_ORIGIN, loop);
        loop = 0;
    }
    const auto count = static_cast<std::int64_t>(schedules.size());
    const std::size_t inForce = static_cast<std::size_t>(loop % count);
    // With the default single group and multiplier 1.5, loop 1 uses 1 % 1 = 0, the same group
    // again, at factor 1.5: the targets 30, 80, 20, 5 become 45, 120, 30 and 7, the last truncated
    // from 7.5.
    const double factor = coach_schedule::LoopFactor(loop, schedules.size(), _multiplier);

    const std::vector<std::string_view> values = Split(schedules[inForce], ',');
    std::string targets;
    // Zones beyond the last value are not touched. They, like zones with a bad value, keep the
    // target set last, which may come from an earlier loop and not from authoring.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i >= m_shootZones.size()) {
            cv::log::error(
                "{} COACH_SCHEDULE group '{}' has {} values for {} zones; the extra values are unused.",
                LOG_ORIGIN, Trim(schedules[inForce]), values.size(), m_shootZones.size());
            break;
        }
        ShootZone* zone = m_shootZones[i];
        const std::optional<int> value = ParseInt(values[i]);
        if (!value || *value < 1) {
            cv::log::error("{} COACH_SCHEDULE value '{}' for zone {} is not a basket count; it keeps {}.",
                           LOG_ORIGIN, Trim(values[i]), i, zone->ShootCountToPassZone());
        } else {
            zone->SetShootCount(Scaled(*value, factor));
        }
        if (!targets.empty()) targets += ", ";
        targets += std::to_string(zone->ShootCountToPassZone());
    }
    cv::log::info("{} Loop {}: schedule {} of {} at x{}: targets {}.", LOG_ORIGIN, loop, inForce + 1, count,
                  factor, targets);
}
