/*
 * Keeps progress through a zone in the store and picks the sub-zone to shoot from. The basket
 * count and the sub-zone index each have one key shared by all zones, so they describe the current
 * zone only, and a caller that changes zone must reset both. Finishing a zone resets nothing here.
 */
#include "game/coach_schedule/ShootZone.h"

#include "game/coach_schedule/ShootSubZone.h"
#include "game/services/SaturatingAdd.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/store/store.h"

void ShootZone::IncreaseShootCount() {
    cv::Store::current().set_int(SHOOT_COUNT_PREF, SaturatingAdd(GetShootCountOfShootZone(), 1));
}

int ShootZone::GetShootCountOfShootZone() {
    return cv::Store::current().get_int(SHOOT_COUNT_PREF, 0);
}

void ShootZone::ResetShootCount() {
    cv::Store::current().set_int(SHOOT_COUNT_PREF, 0);
}

bool ShootZone::IsZoneCompletelyFinish() const {
    // At or above the target counts as finished, so baskets beyond it don't undo completion.
    return GetShootCountOfShootZone() >= m_shootCountToPassZone;
}

int ShootZone::GetCurrentSubZoneIndex() {
    return cv::Store::current().get_int(SUB_ZONE_INDEX_PREF, 0);
}

void ShootZone::SaveSubZoneIndex(int index) {
    // Stored unchecked; GetCurrentSubZone tests the range when it reads the index back.
    cv::Store::current().set_int(SUB_ZONE_INDEX_PREF, index);
}

ShootSubZone* ShootZone::GetCurrentSubZone() const {
    if (m_subZones.empty()) {
        cv::log::error("Zone '{}' has no sub-zones: there is nowhere to shoot from.", m_zoneName);
        return nullptr;
    }
    const int index = GetCurrentSubZoneIndex();
    // With 3 sub-zones, a stored 3 or -1 falls back to sub-zone 0. The stored value is not
    // corrected, so the error is logged on each call until another index is saved.
    if (index < 0 || index >= static_cast<int>(m_subZones.size())) {
        cv::log::error("Zone '{}': stored sub-zone {} is not one of its {}; using sub-zone 0.", m_zoneName,
                       index, m_subZones.size());
        return m_subZones.front();
    }
    return m_subZones[static_cast<std::size_t>(index)];
}

ShootSubZone* ShootZone::GetRandomSubZone(int /*max*/, bool enable) const {
    if (m_subZones.empty()) {
        cv::log::error("Zone '{}' has no sub-zones: there is nowhere to shoot from.", m_zoneName);
        return nullptr;
    }
    // `enable` turns the random choice off: true gives the first sub-zone without drawing a
    // number.
    if (enable) return m_subZones.front();
    return m_subZones[static_cast<std::size_t>(cv::random().range(0, static_cast<int>(m_subZones.size())))];
}
