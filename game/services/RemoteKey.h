#pragma once
// The game's remote tuning keys and the catalogue of how each is read.
//
// A member turns into the service's key text through RemoteConfigUtility::GetOrvellKey (lower-case
// member name, then version and platform variants). The catalogue rows record what the reading
// code passes: its read type, versioning and default, so tools can show what a given build reads.
#include <array>
#include <cstdint>
#include <string_view>

enum class RemoteKey : std::int32_t {
    LUNAR_CONSOLE_ENABLED = 0,
    LUNAR_CONSOLE_IDFA_ENABLED = 1,
    STAMINA_UPGRADE = 2,
    INCOME_UPGRADE = 3,
    ACCURACY_UPGRADE = 4,
    MATCH_LENGTH = 5,
    MATCH_COUNT_TO_CHANGE_ENV = 6,
    STAMINA_BONUS_EFFECT = 7,
    ENABLE_ZONE_SYSTEM = 8,
    ADJUST_ENVIRONMENT = 9,
    ADJUST_LOG_LEVEL = 10,
    TEAM_DATA = 11,
    TRANSFER_OFFER_RANGE = 12,
    TRANSFER_OFFER_CASH_PAIRS = 13,
    INTER_MATCH_FINISH = 14,
    INTER_MATCH_START = 15,
    INTER_UPGRADE = 16,
    INTER_INGAME_TRAINING = 17,
    BANNER_LOAD_ON_OPEN = 18,
    DYNAMIC_BAR_MULTIPLIER_SPEED = 19,
    DYNAMIC_BAR_ANIMATION_TYPE = 20,
    DYNAMIC_BAR_ANIMATION_CHANGE_CURVE = 21,
    BOUNCE_COUNT_WITH_SOUND = 22,
    LEVEL_LIMIT_MULTIPLIER = 23,
    INTER_INGAME_TRAINING_DURATION = 24,
    INTER_MATCH_FAIL = 25,
    INTER_MATCH_SUCCESS = 26,
    DYNAMIC_BAR_LEAGUE_MULTIPLIER = 27,
    TAPTIC_MIN_FRAME = 28,
    TAPTIC_TYPE_INDEX = 29,
    TAPTIC_START_FRAME = 30,
    UPGRADE_REWARD_ACTIVE = 31,
    COACH_SCHEDULE = 32,
    BANNER_LOAD_ON_INIT = 33,
    ZONE_MULTIPLIER = 34,
};

inline constexpr std::size_t REMOTE_KEY_COUNT = 35;

// How the game reads a value.
enum class RemoteReadAs {
    NotRead,  // declared, read by nothing
    Text,
    JsonText,  // text holding JSON; blank text means the caller's built-in data
    Bool,
    Float,
    FloatTruncated,  // float getter, truncated toward zero by the caller
    Integer,         // the service's integer accessor (literal keys only)
};

struct RemoteKeyInfo {
    RemoteKey Key = RemoteKey::LUNAR_CONSOLE_ENABLED;
    std::string_view Name;  // the member name, "MATCH_LENGTH"
    RemoteReadAs ReadAs = RemoteReadAs::NotRead;
    bool IsVersioned = false;
    // Read straight from the service under the member name as written (no lower-casing, no
    // version or platform variants).
    bool IsReadByMemberName = false;
    std::string_view Default;  // what the reading code passes, as text
    // The default is authored on a component, not written in code (the note says where).
    bool IsDefaultAuthored = false;
    std::string_view DefaultNote;
};

// Every member in value order: REMOTE_KEYS[i].Key has value i.
extern const std::array<RemoteKeyInfo, REMOTE_KEY_COUNT> REMOTE_KEYS;

const RemoteKeyInfo& GetRemoteKeyInfo(RemoteKey key);
// "MATCH_LENGTH"; "" for a value outside the enumeration.
std::string_view RemoteKeyName(RemoteKey key);
// The row of a member name, exact case; nullptr when there is none.
const RemoteKeyInfo* FindRemoteKey(std::string_view memberName);

// Keys that services read from the remote configuration service by their exact text, outside the
// key resolution.
inline constexpr std::string_view ENABLE_ADS_KEY = "enable_ads";
inline constexpr std::string_view ENABLE_INTERSTITIALS_KEY = "enable_interstitials";
inline constexpr std::string_view INTERSTITIAL_FREQUENCY_SECONDS_KEY = "interstitial_frequency_seconds";
inline constexpr std::string_view FIRST_INTERSTITIAL_LEVEL_KEY = "first_interstitial_level";
inline constexpr std::string_view INTERSTITIAL_BEFORE_LEVEL_COMPLETE_UI_KEY =
    "interstitial_before_level_complete_ui";
inline constexpr std::string_view RESET_REWARDED_INTERSTITIAL_COUNTER_KEY =
    "reset_rewarded_interstitial_counter";
inline constexpr std::string_view ENABLE_REWARDED_KEY = "enable_rewarded";
inline constexpr std::string_view FIRST_REWARDED_LEVEL_KEY = "first_rewarded_level";
inline constexpr std::string_view ENABLE_BANNER_KEY = "enable_banner";
inline constexpr std::string_view FIRST_BANNER_LEVEL_KEY = "first_banner_level";
inline constexpr std::string_view SET_QUALITY_FPS_KEY = "SET_QUALITY_FPS";
inline constexpr std::string_view ADJUST_ENVIRONMENT_KEY = "ADJUST_ENVIRONMENT";
inline constexpr std::string_view ADJUST_LOG_LEVEL_KEY = "ADJUST_LOG_LEVEL";

struct RemoteLiteralKeyInfo {
    std::string_view Key;
    RemoteReadAs ReadAs = RemoteReadAs::Text;  // Text rows are compared with a text by their reader
    std::string_view Default;
};

extern const std::array<RemoteLiteralKeyInfo, 13> REMOTE_LITERAL_KEYS;

// The row of a literal key text, exact case; nullptr when there is none.
const RemoteLiteralKeyInfo* FindRemoteLiteralKey(std::string_view key);
