// Inline markup in texts, and image fills.
#include "platform/ui/markup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

struct PlainCase {
    const char* written;
    const char* plain;
};

class Plain : public ::testing::TestWithParam<PlainCase> {};

TEST_P(Plain, StripsKnownTagsAndKeepsTheRest) {
    EXPECT_EQ(cv::ui::parse_markup(GetParam().written).plain, GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Plain,
    ::testing::Values(
        PlainCase{"", ""}, PlainCase{"no tags", "no tags"}, PlainCase{"<b>BIG</b> win", "BIG win"},
        PlainCase{"<color=#FFD200>+$25</color>", "+$25"}, PlainCase{"<COLOR=red>x</Color>", "x"},
        PlainCase{"<#00ff00>green</color>", "green"}, PlainCase{"<size=80%>small</size>", "small"},
        PlainCase{"<sprite=\"cash\" index=0> 1,250", " 1,250"}, PlainCase{"line<br>next", "line\nnext"},
        PlainCase{"a < b and c > d", "a < b and c > d"}, PlainCase{"<unknown>kept", "<unknown>kept"},
        PlainCase{"<b", "<b"}, PlainCase{"<<b>x", "<x"}, PlainCase{"tail<", "tail<"},
        PlainCase{"<noparse><b>raw</b></noparse> <i>i</i>", "<b>raw</b> i"},
        PlainCase{"<noparse><b>unclosed", "<b>unclosed"},
        PlainCase{"<align=center><voffset=1em>up</voffset></align>", "up"}));

TEST(Markup, ListsInlineSpritesInOrder) {
    const cv::ui::Markup m =
        cv::ui::parse_markup(R"(<sprite="cash" index=0>x<sprite=3><sprite name="star">)");
    ASSERT_EQ(m.sprites.size(), 3u);
    EXPECT_EQ(m.sprites[0].asset, "cash");
    EXPECT_EQ(m.sprites[0].index, 0);
    EXPECT_EQ(m.sprites[1].asset, "");
    EXPECT_EQ(m.sprites[1].index, 3);
    EXPECT_EQ(m.sprites[2].name, "star");
    EXPECT_EQ(m.sprites[2].index, -1);
    EXPECT_EQ(m.plain, "x");
}

TEST(Markup, AnyBytesParseWithoutFault) {
    std::string junk;
    for (int i = 0; i < 512; ++i) junk.push_back(static_cast<char>((i * 37) % 256));
    junk += "<sprite=\"unterminated index=<>";
    const cv::ui::Markup m = cv::ui::parse_markup(junk);
    EXPECT_LE(m.plain.size(), junk.size());
}

TEST(TextElement, KeepsTheWrittenTextAndItsPlainView) {
    cv::Engine engine;
    auto& text = engine.scene().create_object("T").add_component<cv::ui::Text>();
    text.set_text("<sprite=\"cash\" index=0><b>100</b>");
    EXPECT_EQ(text.text(), "<sprite=\"cash\" index=0><b>100</b>");
    EXPECT_EQ(text.plain_text(), "100");
    ASSERT_EQ(text.inline_sprites().size(), 1u);
    text.set_text("plain");
    EXPECT_EQ(text.plain_text(), "plain");
    EXPECT_TRUE(text.inline_sprites().empty());
}

struct FillCase {
    cv::ui::Image::FillMethod method;
    int origin;
    float amount;
    cv::ui::Rect want;
};

class Fills : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fills, ShowThePartTheAmountSays) {
    cv::Engine engine;
    auto& image = engine.scene().create_object("I").add_component<cv::ui::Image>();
    image.set_type(cv::ui::Image::Type::Filled);
    image.set_fill_method(GetParam().method);
    image.set_fill_origin(GetParam().origin);
    image.set_fill_amount(GetParam().amount);
    const cv::ui::Rect r = image.fill_rect(cv::ui::Rect{{0, 0}, {200, 100}});
    EXPECT_EQ(r.min, GetParam().want.min);
    EXPECT_EQ(r.max, GetParam().want.max);
}

using FM = cv::ui::Image::FillMethod;
INSTANTIATE_TEST_SUITE_P(Cases, Fills,
                         ::testing::Values(FillCase{FM::Horizontal, 0, 0.25f, {{0, 0}, {50, 100}}},
                                           FillCase{FM::Horizontal, 1, 0.25f, {{150, 0}, {200, 100}}},
                                           FillCase{FM::Vertical, 0, 0.5f, {{0, 0}, {200, 50}}},
                                           FillCase{FM::Vertical, 1, 0.5f, {{0, 50}, {200, 100}}},
                                           FillCase{FM::Vertical, 0, 7.0f, {{0, 0}, {200, 100}}},
                                           FillCase{FM::Vertical, 0, -1.0f, {{0, 0}, {200, 0}}},
                                           FillCase{FM::Radial360, 0, 0.1f, {{0, 0}, {200, 100}}}));

TEST(ImageFill, NotANumberReadsAsEmpty) {
    cv::Engine engine;
    auto& image = engine.scene().create_object("I").add_component<cv::ui::Image>();
    image.set_fill_amount(std::nanf(""));
    EXPECT_EQ(image.fill_amount(), 0);
    // An image that is not a filled one shows whole whatever its amount.
    EXPECT_EQ(image.fill_rect(cv::ui::Rect{{0, 0}, {10, 10}}).max, glm::vec2(10, 10));
}

}  // namespace
