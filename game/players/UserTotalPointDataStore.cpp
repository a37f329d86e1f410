/*
 * Keeps a running total in the store, read as 0 when absent and raised by a saturating add.
 */
#include "game/players/UserTotalPointDataStore.h"

#include "game/services/SaturatingAdd.h"
#include "platform/store/store.h"

int UserTotalPointDataStore::GetTotalPts() {
    return cv::Store::current().get_int(TOTAL_PTS_PREF_KEY, 0);
}

void UserTotalPointDataStore::Add3PointToTotalPts() {
    cv::Store::current().set_int(TOTAL_PTS_PREF_KEY, SaturatingAdd(GetTotalPts(), 3));
}
