/*
 * Holds two constant tables, one row for each RemoteKey member and one row for each key read by
 * its exact text, with the lookups over them. A lookup by member indexes the first table directly,
 * so row order is part of the contract; lookups by text scan from the top and compare exactly. The
 * names are more than documentation: GetOrvellKey builds the service's key text from
 * RemoteKeyName. The read type, versioning and default only describe what the reading code passes,
 * so both places must change together.
 */
#include "game/services/RemoteKey.h"

namespace {

using enum RemoteReadAs;

// Builds the usual row: resolved through GetOrvellKey, with a default written in code.
constexpr RemoteKeyInfo Row(RemoteKey key, std::string_view name, RemoteReadAs readAs, bool versioned,
                            std::string_view defaultValue) {
    // The values are matched to the fields of RemoteKeyInfo by position. IsVersioned and
    // IsReadByMemberName are neighbouring bools, so swapping them would still compile.
    return RemoteKeyInfo{key, name, readAs, versioned, false, defaultValue, false, {}};
}

// With NotRead, the versioning and the default are mere fillers, as no read uses them.
constexpr RemoteKeyInfo NotReadRow(RemoteKey key, std::string_view name) {
    return RemoteKeyInfo{key, name, NotRead, false, false, "", false, {}};
}

// Versioned is fixed to false because such a key goes to the service exactly as written, with no
// variants.
constexpr RemoteKeyInfo MemberNameRow(RemoteKey key, std::string_view name, std::string_view defaultValue) {
    return RemoteKeyInfo{key, name, Text, false, true, defaultValue, false, {}};
}

}  // namespace

// Row i must describe the member with value i: ZONE_MULTIPLIER is 34 and stands last. A new member
// needs its row at the matching place and a higher REMOTE_KEY_COUNT. Too many rows do not compile,
// but a missing one compiles and leaves a last row with an empty name. MATCH_LENGTH is written out
// in full because its default is authored on a component, which Row cannot express.
const std::array<RemoteKeyInfo, REMOTE_KEY_COUNT> REMOTE_KEYS = {{
    NotReadRow(RemoteKey::LUNAR_CONSOLE_ENABLED, "LUNAR_CONSOLE_ENABLED"),
    Row(RemoteKey::LUNAR_CONSOLE_IDFA_ENABLED, "LUNAR_CONSOLE_IDFA_ENABLED", Text, false, ""),
    Row(RemoteKey::STAMINA_UPGRADE, "STAMINA_UPGRADE", JsonText, true, ""),
    Row(RemoteKey::INCOME_UPGRADE, "INCOME_UPGRADE", JsonText, true, ""),
    Row(RemoteKey::ACCURACY_UPGRADE, "ACCURACY_UPGRADE", JsonText, true, ""),
    RemoteKeyInfo{RemoteKey::MATCH_LENGTH, "MATCH_LENGTH", Float, true, false, "", true,
                  "the match manager's authored m_levelLength"},
    Row(RemoteKey::MATCH_COUNT_TO_CHANGE_ENV, "MATCH_COUNT_TO_CHANGE_ENV", FloatTruncated, true, "5"),
    Row(RemoteKey::STAMINA_BONUS_EFFECT, "STAMINA_BONUS_EFFECT", Bool, true, "false"),
    Row(RemoteKey::ENABLE_ZONE_SYSTEM, "ENABLE_ZONE_SYSTEM", Bool, true, "false"),
    MemberNameRow(RemoteKey::ADJUST_ENVIRONMENT, "ADJUST_ENVIRONMENT", "production"),
    MemberNameRow(RemoteKey::ADJUST_LOG_LEVEL, "ADJUST_LOG_LEVEL", "error"),
    Row(RemoteKey::TEAM_DATA, "TEAM_DATA", JsonText, true, ""),
    Row(RemoteKey::TRANSFER_OFFER_RANGE, "TRANSFER_OFFER_RANGE", Float, true, "10"),
    Row(RemoteKey::TRANSFER_OFFER_CASH_PAIRS, "TRANSFER_OFFER_CASH_PAIRS", Text, true, ""),
    NotReadRow(RemoteKey::INTER_MATCH_FINISH, "INTER_MATCH_FINISH"),
    Row(RemoteKey::INTER_MATCH_START, "INTER_MATCH_START", Bool, true, "true"),
    Row(RemoteKey::INTER_UPGRADE, "INTER_UPGRADE", Bool, true, "true"),
    Row(RemoteKey::INTER_INGAME_TRAINING, "INTER_INGAME_TRAINING", Bool, true, "false"),
    Row(RemoteKey::BANNER_LOAD_ON_OPEN, "BANNER_LOAD_ON_OPEN", Bool, true, "false"),
    NotReadRow(RemoteKey::DYNAMIC_BAR_MULTIPLIER_SPEED, "DYNAMIC_BAR_MULTIPLIER_SPEED"),
    NotReadRow(RemoteKey::DYNAMIC_BAR_ANIMATION_TYPE, "DYNAMIC_BAR_ANIMATION_TYPE"),
    NotReadRow(RemoteKey::DYNAMIC_BAR_ANIMATION_CHANGE_CURVE, "DYNAMIC_BAR_ANIMATION_CHANGE_CURVE"),
    Row(RemoteKey::BOUNCE_COUNT_WITH_SOUND, "BOUNCE_COUNT_WITH_SOUND", FloatTruncated, true, "2"),
    Row(RemoteKey::LEVEL_LIMIT_MULTIPLIER, "LEVEL_LIMIT_MULTIPLIER", Float, true, "5000"),
    Row(RemoteKey::INTER_INGAME_TRAINING_DURATION, "INTER_INGAME_TRAINING_DURATION", Float, true, "120"),
    Row(RemoteKey::INTER_MATCH_FAIL, "INTER_MATCH_FAIL", Bool, true, "true"),
    Row(RemoteKey::INTER_MATCH_SUCCESS, "INTER_MATCH_SUCCESS", Bool, true, "true"),
    Row(RemoteKey::DYNAMIC_BAR_LEAGUE_MULTIPLIER, "DYNAMIC_BAR_LEAGUE_MULTIPLIER", FloatTruncated, true,
        "100"),
    Row(RemoteKey::TAPTIC_MIN_FRAME, "TAPTIC_MIN_FRAME", Float, false, "0"),
    Row(RemoteKey::TAPTIC_TYPE_INDEX, "TAPTIC_TYPE_INDEX", FloatTruncated, false, "0"),
    Row(RemoteKey::TAPTIC_START_FRAME, "TAPTIC_START_FRAME", Float, false, "15"),
    Row(RemoteKey::UPGRADE_REWARD_ACTIVE, "UPGRADE_REWARD_ACTIVE", Bool, false, "false"),
    Row(RemoteKey::COACH_SCHEDULE, "COACH_SCHEDULE", Text, true, "30,80,20,5"),
    Row(RemoteKey::BANNER_LOAD_ON_INIT, "BANNER_LOAD_ON_INIT", Bool, true, "true"),
    Row(RemoteKey::ZONE_MULTIPLIER, "ZONE_MULTIPLIER", Float, true, "1.5"),
}};

// The size is repeated in the header's declaration, so adding a row means changing both. The two
// ADJUST keys also have rows in REMOTE_KEYS with the same defaults; keep the pairs equal. A Text
// row's "true" is a string for its reader to compare, not a bool.
const std::array<RemoteLiteralKeyInfo, 13> REMOTE_LITERAL_KEYS = {{
    {ENABLE_ADS_KEY, Bool, "true"},
    {ENABLE_INTERSTITIALS_KEY, Bool, "true"},
    {INTERSTITIAL_FREQUENCY_SECONDS_KEY, Integer, "30"},
    {FIRST_INTERSTITIAL_LEVEL_KEY, Integer, "0"},
    {INTERSTITIAL_BEFORE_LEVEL_COMPLETE_UI_KEY, Text, "true"},
    {RESET_REWARDED_INTERSTITIAL_COUNTER_KEY, Text, "false"},
    {ENABLE_REWARDED_KEY, Bool, "true"},
    {FIRST_REWARDED_LEVEL_KEY, Integer, "0"},
    {ENABLE_BANNER_KEY, Bool, "false"},
    {FIRST_BANNER_LEVEL_KEY, Integer, "0"},
    {SET_QUALITY_FPS_KEY, Bool, "false"},
    {ADJUST_ENVIRONMENT_KEY, Text, "production"},
    {ADJUST_LOG_LEVEL_KEY, Text, "error"},
}};

const RemoteKeyInfo& GetRemoteKeyInfo(RemoteKey key) {
    // A negative value turns into a huge unsigned index, so the single upper bound check rejects
    // both ends: -1 fails it just as 35 does.
    const auto index = static_cast<std::size_t>(static_cast<std::int32_t>(key));
    // A value outside the enumeration reads as the first, unread member.
    return index < REMOTE_KEYS.size() ? REMOTE_KEYS[index] : REMOTE_KEYS[0];
}

// Unlike GetRemoteKeyInfo, an outside value gives an empty name here and not that of the first
// row, so the caller can tell the two apart. The view refers to a string literal and stays valid.
std::string_view RemoteKeyName(RemoteKey key) {
    const auto index = static_cast<std::size_t>(static_cast<std::int32_t>(key));
    return index < REMOTE_KEYS.size() ? REMOTE_KEYS[index].Name : std::string_view{};
}

// The result points into the constant table: the caller does not own it, and it stays valid for
// the whole run.
const RemoteKeyInfo* FindRemoteKey(std::string_view memberName) {
    for (const RemoteKeyInfo& row : REMOTE_KEYS) {
        if (row.Name == memberName) return &row;
    }
    return nullptr;
}

const RemoteLiteralKeyInfo* FindRemoteLiteralKey(std::string_view key) {
    for (const RemoteLiteralKeyInfo& row : REMOTE_LITERAL_KEYS) {
        // Case counts, as these texts are used unchanged: "SET_QUALITY_FPS" is found,
        // "set_quality_fps" is not.
        if (row.Key == key) return &row;
    }
    return nullptr;
}
