// The remote key catalogue: complete, in value order, and with defaults that read as their type.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/services/RemoteKey.h"
#include "platform/sdk/remote_config_service.h"

namespace {

// Each row must stand at the index equal to its key's value, so a member added in the middle of
// the enum needs its row at the same place in the table.
TEST(RemoteKeyCatalogue, EveryMemberInValueOrderWithItsName) {
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < REMOTE_KEYS.size(); ++i) {
        const RemoteKeyInfo& row = REMOTE_KEYS[i];
        EXPECT_EQ(static_cast<std::size_t>(row.Key), i) << row.Name;
        // insert() reports false in second when the name is already in the set, which exposes a
        // duplicate.
        EXPECT_TRUE(names.insert(row.Name).second) << "duplicate " << row.Name;
        // Addresses are compared, so both lookups must give the table's own row and not a copy or
        // another row with equal contents.
        EXPECT_EQ(&GetRemoteKeyInfo(row.Key), &row);
        EXPECT_EQ(FindRemoteKey(row.Name), &row);
        for (char c : row.Name) EXPECT_TRUE((c >= 'A' && c <= 'Z') || c == '_') << row.Name;
    }
    EXPECT_EQ(REMOTE_KEYS.size(), 35u);
    EXPECT_EQ(RemoteKeyName(RemoteKey::ZONE_MULTIPLIER), "ZONE_MULTIPLIER");
    EXPECT_EQ(static_cast<int>(RemoteKey::ZONE_MULTIPLIER), 34);
    // The values run from 0 to 34, so 35 is the first one past the end, and it gives an empty
    // name.
    EXPECT_EQ(RemoteKeyName(static_cast<RemoteKey>(35)), "");
    EXPECT_EQ(FindRemoteKey("match_length"), nullptr);  // member names are exact
}

// Changing a row to or from NotRead means changing this list too. Sets are compared, so the order
// of the rows does not matter.
TEST(RemoteKeyCatalogue, UnreadMembersAreTheFiveDeclaredOnes) {
    std::set<RemoteKey> unread;
    for (const RemoteKeyInfo& row : REMOTE_KEYS) {
        if (row.ReadAs == RemoteReadAs::NotRead) unread.insert(row.Key);
    }
    EXPECT_EQ(unread, (std::set<RemoteKey>{RemoteKey::LUNAR_CONSOLE_ENABLED, RemoteKey::INTER_MATCH_FINISH,
                                           RemoteKey::DYNAMIC_BAR_MULTIPLIER_SPEED,
                                           RemoteKey::DYNAMIC_BAR_ANIMATION_TYPE,
                                           RemoteKey::DYNAMIC_BAR_ANIMATION_CHANGE_CURVE}));
}

// Runs each default through the service's own parser for that type, so a mistyped default shows up
// here and not at the first read.
TEST(RemoteKeyCatalogue, DefaultsReadAsTheirType) {
    for (const RemoteKeyInfo& row : REMOTE_KEYS) {
        switch (row.ReadAs) {
            case RemoteReadAs::Bool:
                EXPECT_TRUE(cv::sdk::parse_remote_bool(row.Default).ok()) << row.Name;
                break;
            case RemoteReadAs::Float:
            // The check works both ways: a row marked as authored must have a default that does
            // not parse, and an unmarked row one that does.
            case RemoteReadAs::FloatTruncated:
                // The match length's default is authored on its component, not in the table.
                EXPECT_EQ(cv::sdk::parse_remote_float(row.Default).ok(), !row.IsDefaultAuthored) << row.Name;
                break;
            // Rows of the other kinds, such as JSON text and unread members, have no parse check
            // here.
            default:
                break;
        }
    }
    for (const RemoteLiteralKeyInfo& row : REMOTE_LITERAL_KEYS) {
        if (row.ReadAs == RemoteReadAs::Bool) {
            EXPECT_TRUE(cv::sdk::parse_remote_bool(row.Default).ok()) << row.Key;
        }
        if (row.ReadAs == RemoteReadAs::Integer) {
            EXPECT_TRUE(cv::sdk::parse_remote_int(row.Default).ok()) << row.Key;
        }
        // Holds for every literal row whatever its type; a repeated key would fail for at least
        // one of its rows.
        EXPECT_EQ(FindRemoteLiteralKey(row.Key), &row);
    }
}

// Pins single rows to the values their readers expect, which the general checks above would not
// notice if they changed to something else that parses.
TEST(RemoteKeyCatalogue, SpotChecksAgainstTheReaders) {
    const RemoteKeyInfo& schedule = GetRemoteKeyInfo(RemoteKey::COACH_SCHEDULE);
    EXPECT_EQ(schedule.Default, "30,80,20,5");
    EXPECT_TRUE(schedule.IsVersioned);
    const RemoteKeyInfo& taptic = GetRemoteKeyInfo(RemoteKey::TAPTIC_START_FRAME);
    EXPECT_EQ(taptic.Default, "15");
    EXPECT_FALSE(taptic.IsVersioned);
    EXPECT_TRUE(GetRemoteKeyInfo(RemoteKey::ADJUST_ENVIRONMENT).IsReadByMemberName);
    EXPECT_TRUE(GetRemoteKeyInfo(RemoteKey::ADJUST_LOG_LEVEL).IsReadByMemberName);
    EXPECT_EQ(GetRemoteKeyInfo(RemoteKey::DYNAMIC_BAR_LEAGUE_MULTIPLIER).ReadAs,
              RemoteReadAs::FloatTruncated);
    EXPECT_EQ(GetRemoteKeyInfo(RemoteKey::TEAM_DATA).ReadAs, RemoteReadAs::JsonText);
    EXPECT_TRUE(GetRemoteKeyInfo(RemoteKey::MATCH_LENGTH).IsDefaultAuthored);
    const auto* frequency = FindRemoteLiteralKey(INTERSTITIAL_FREQUENCY_SECONDS_KEY);
    // Stops the test here if the key is missing, because the next lines use the pointer.
    ASSERT_NE(frequency, nullptr);
    EXPECT_EQ(frequency->ReadAs, RemoteReadAs::Integer);
    EXPECT_EQ(frequency->Default, "30");
    EXPECT_EQ(FindRemoteLiteralKey("set_quality_fps"), nullptr);  // literal keys are exact
}

}  // namespace
