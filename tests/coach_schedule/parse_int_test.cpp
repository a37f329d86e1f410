// The schedule's integer reader: one sign at most, digits only, blanks around, within int.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "game/coach_schedule/CoachSchedule.h"

namespace {

struct IntCase {
    std::string_view text;
    std::optional<int> value;
};

const IntCase INT_CASES[] = {
    {"0", 0},
    {"42", 42},
    {"+5", 5},
    {"-5", -5},
    {" \t7\r\n", 7},
    {"007", 7},
    {"+0", 0},
    {"-0", 0},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"+2147483647", 2147483647},
    // Two signs, in any order.
    {"+-5", std::nullopt},
    {"-+5", std::nullopt},
    {"++5", std::nullopt},
    {"--5", std::nullopt},
    {"+ 5", std::nullopt},
    {"- 5", std::nullopt},
    // A sign or blanks alone.
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"+-", std::nullopt},
    // Out of range, not whole, not decimal.
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"+2147483648", std::nullopt},
    {"1.5", std::nullopt},
    {"1e3", std::nullopt},
    {"0x10", std::nullopt},
    {"5a", std::nullopt},
    {"5 5", std::nullopt},
    {"five", std::nullopt},
};

TEST(ScheduleParseInt, ReadsOnlyWholeDecimalNumbersWithOneSign) {
    for (const IntCase& c : INT_CASES) {
        EXPECT_EQ(coach_schedule::ParseInt(c.text), c.value) << "'" << c.text << "'";
    }
}

}  // namespace
