// CV_TRY: a failure leaves the function at once with its message; a success gives the value.
#include "platform/core/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

cv::Result<int> Parse(const std::string& text) {
    if (text.empty()) return cv::Error{"empty text"};
    return static_cast<int>(text.size());
}

cv::Status Check(int value) {
    if (value > 3) return cv::Error{"too long: " + std::to_string(value)};
    return {};
}

// Both kinds of TRY in one function; `reached` counts the steps that ran.
cv::Result<std::string> Twice(const std::string& text, int& reached) {
    const int n = CV_TRY(Parse(text));
    ++reached;
    CV_TRY(Check(n));
    ++reached;
    return std::string(static_cast<std::size_t>(n), '*');
}

struct TryCase {
    const char* name;
    std::string text;
    int reached;
    std::string value;  // empty: a failure
    std::string error;
};

class CvTry : public ::testing::TestWithParam<TryCase> {};

TEST_P(CvTry, StopsAtTheFirstFailure) {
    const TryCase& c = GetParam();
    int reached = 0;
    const cv::Result<std::string> r = Twice(c.text, reached);
    EXPECT_EQ(reached, c.reached);
    ASSERT_EQ(r.ok(), c.error.empty());
    if (r) {
        EXPECT_EQ(*r, c.value);
    } else {
        EXPECT_EQ(r.error(), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CvTry,
                         ::testing::Values(TryCase{"both_pass", "abc", 2, "***", ""},
                                           TryCase{"first_fails", "", 0, "", "empty text"},
                                           TryCase{"second_fails", "abcd", 1, "", "too long: 4"}),
                         [](const ::testing::TestParamInfo<TryCase>& p) {
                             return std::string(p.param.name);
                         });

// The value is moved out, so a type that cannot be copied passes through.
cv::Result<std::unique_ptr<int>> Make(bool ok) {
    if (!ok) return cv::Error{"no memory today"};
    return std::make_unique<int>(7);
}

cv::Status Use(bool ok, int& seen) {
    std::unique_ptr<int> p = CV_TRY(Make(ok));
    seen = *p;
    return {};
}

TEST(CvTry, MovesTheValueAndForwardsIntoAStatus) {
    int seen = 0;
    EXPECT_TRUE(Use(true, seen));
    EXPECT_EQ(seen, 7);
    seen = 0;
    const cv::Status failed = Use(false, seen);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "no memory today");
    EXPECT_EQ(seen, 0);
}

}  // namespace
