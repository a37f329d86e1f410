// The player card in the running game, and the small pieces it is made of: the counting figure,
// the shine streak and the pulsing power figure.
#include <algorithm>
#include <string>

#include "game/players/UserTotalPointDataStore.h"
#include "game/presentation/Extensions.h"
#include "game/presentation/ProgressBarCanvasController.h"
#include "game/progression/AccuracyUpgrader.h"
#include "game/progression/Card.h"
#include "game/progression/CardPowerVisualController.h"
#include "game/progression/CardSprites.h"
#include "game/progression/PropHolder.h"
#include "game/progression/ShineEffect.h"
#include "game/progression/StaminaUpgrader.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/hud/hud_fixture.h"

namespace hud_test {
namespace {

// Checks the player card twice over: inside the running game, and as separate pieces on a bare
// engine with a tween manager. The game tests write upgrade levels to the store, raise
// GameManager::Upgraded() and read back the power, category, pictures and texts. The piece tests
// build a component by hand, start its animation and step the engine in sixtieths of a second,
// looking part way and again after the end. Values such as the power are final at once, while the
// figures on screen count up to them, so the order of steps and checks matters.
class PlayerCard : public HudTest {
protected:
    static Card& TheCard() { return *Find<Card>(); }
    static std::string Text(const PropHolder* prop) { return prop->GetPropTMP()->text(); }

    // The card shows one category group throughout: cover, pose, salary.
    void ExpectOneGroup(const Card& card) {
        const CardSprites& sprites = content_->cardSprites;
        const PlayerCategory category = card.PlayerCategory();
        EXPECT_EQ(card.m_cardCover->sprite(), sprites.GetCoverSpriteBasedOnCategory(category));
        EXPECT_EQ(Text(card.m_salaryProp),
                  Extensions::ConvertIntToFormattedString(sprites.GetSalaryBasedOnCategory(category)));
        // A category other than the three named here is compared with the rookie poses.
        const CardScreenShots& poses = category == PlayerCategory::Regular1  ? sprites.m_regularSS
                                       : category == PlayerCategory::Pro1    ? sprites.m_proSS
                                       : category == PlayerCategory::Legend1 ? sprites.m_legendSS
                                                                             : sprites.m_rookieSS;
        // Any pose of the group will do; the check is that the picture does not come from another
        // group.
        EXPECT_NE(std::find(poses.poses.begin(), poses.poses.end(), card.m_cardSS->sprite()),
                  poses.poses.end())
            << card.m_cardSS->sprite();
    }
};

TEST_F(PlayerCard, TheStartingUpgradesMakeARegularCardWhosePowerCountsUpInASecond) {
    // Stored before Start(), so the points are there when the card is made.
    ASSERT_TRUE(store_->set_int(UserTotalPointDataStore::TOTAL_PTS_PREF_KEY, 1234));
    Start();
    Card& card = TheCard();
    // Stamina at its first level is 50 %, accuracy starts at 49: 25 + ceil(24.5).
    ASSERT_EQ(StaminaUpgrader::Instance()->GetPercentOfStamina(), 50);
    ASSERT_EQ(AccuracyUpgrader::Instance()->GetPercent(), 49);
    // The power already has its final value here, although the figure on screen has yet to count
    // up to it.
    EXPECT_EQ(card.GeneralPower(), 50);
    EXPECT_EQ(card.PlayerCategory(), PlayerCategory::Regular1);
    EXPECT_EQ(card.OldCategory(), PlayerCategory::Regular1);
    ExpectOneGroup(card);
    EXPECT_EQ(Text(card.m_salaryProp), "320.000");
    EXPECT_EQ(Text(card.m_totalPTSProp), "1234");
    EXPECT_EQ(Text(card.AccuracyProp()), "49");
    EXPECT_EQ(Text(card.StaminaProp()), "50");

    // Counting: below the power half way, pulsing the figure, and there at the end.
    Seconds(0.3);
    const int halfway = std::stoi(Text(card.m_generalPowerProp));
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 50);
    EXPECT_TRUE(card.m_cardPowerVisualController->IsPulsing());
    // Now 1.1 seconds in, just past the one-second count.
    Seconds(0.8);
    EXPECT_EQ(Text(card.m_generalPowerProp), "50");
    // Gives the last pulse, which takes a fifth of a second, time to finish, so the scale is back
    // at exactly 1.
    Seconds(0.3);
    EXPECT_FALSE(card.m_cardPowerVisualController->IsPulsing());
    EXPECT_EQ(card.m_cardPowerVisualController->m_textHolder->local_scale(), glm::vec3(1.0f));
}

TEST_F(PlayerCard, AnUpgradeRefreshesPowerCategoryAndPicturesButNotTheTwoFiguresSetWhenMade) {
    Start();
    Card& card = TheCard();
    // Lets the opening count finish, so the "0" seen after the upgrade can only come from a new
    // count.
    Seconds(1.1);
    // Accuracy up to 80 (level 31 of 49 + k): 25 + 40 is a pro's power.
    ASSERT_TRUE(store_->set_int(AccuracyUpgrader::PREF_KEY.data(), 31));
    ASSERT_EQ(AccuracyUpgrader::Instance()->GetPercent(), 80);
    // The store is written first, because the card works out its new power during this call.
    GameManager::Upgraded();
    EXPECT_EQ(card.GeneralPower(), 65);
    EXPECT_EQ(card.PlayerCategory(), PlayerCategory::Pro1);
    // Still the category from before this upgrade, which differs from the current one for the
    // first time.
    EXPECT_EQ(card.OldCategory(), PlayerCategory::Regular1);
    ExpectOneGroup(card);
    EXPECT_EQ(Text(card.m_generalPowerProp), "0");  // counting again from 0
    Seconds(1.1);
    EXPECT_EQ(Text(card.m_generalPowerProp), "65");
    // Accuracy is at 80 by now, but its figure keeps the text it was given when the card was made.
    EXPECT_EQ(Text(card.AccuracyProp()), "49");

    // And down to a rookie's.
    ASSERT_TRUE(store_->set_int(AccuracyUpgrader::PREF_KEY.data(), 0));
    ASSERT_TRUE(store_->set_int(StaminaUpgrader::PREF_KEY.data(), 0));
    // The stamina share is what the accuracy weight leaves over: 0.1 of 50 is 5, and 0.9 of 49 is
    // 44.1, rounded up to 45, which makes 50.
    card.m_accuracyEffectOnGeneralPower = 0.9f;  // 5 + ceil(44.1)
    GameManager::Upgraded();
    EXPECT_EQ(card.GeneralPower(), 50);
    // With the full weight on accuracy the power is 49, one below the 50 that made a regular card
    // at the start, so this is the rookie side of the boundary.
    card.m_accuracyEffectOnGeneralPower = 1.0f;  // 0 + 49
    GameManager::Upgraded();
    EXPECT_EQ(card.PlayerCategory(), PlayerCategory::Rookie1);
    ExpectOneGroup(card);
}

TEST_F(PlayerCard, WhileDisabledTheCardIgnoresUpgrades) {
    Start();
    Card& card = TheCard();
    card.set_enabled(false);
    ASSERT_TRUE(store_->set_int(AccuracyUpgrader::PREF_KEY.data(), 31));
    // The stored level has changed, but the disabled card keeps its old power of 50.
    GameManager::Upgraded();
    EXPECT_EQ(card.GeneralPower(), 50);
    card.set_enabled(true);
    // Raised again after enabling, so the 65 shows that the card is listening once more.
    GameManager::Upgraded();
    EXPECT_EQ(card.GeneralPower(), 65);
}

// ---- the pieces on their own --------------------------------------------------------------------

class CardPieces : public ::testing::Test {
protected:
    // Turns seconds into whole frames, rounded to the nearest: 0.55 becomes 33. Without the added
    // half, a product just under a whole number would lose a frame.
    void Step(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine_.frame(1.0 / 60.0);
    }
    cv::SceneObject& Element(const std::string& name) {
        cv::SceneObject& o = engine_.scene().create_object(name);
        o.add_component<cv::ui::RectTransform>();
        return o;
    }
    // The text sits on the same object as the holder and is wired by hand, as no scene does it
    // here.
    PropHolder& Prop() {
        cv::SceneObject& o = Element("Prop");
        auto& prop = o.add_component<PropHolder>();
        prop.m_propText = &o.add_component<cv::ui::Text>();
        return prop;
    }

    cv::Engine engine_;
    // Must stay below engine_: members are initialised in order of declaration, and this one is
    // made by the engine.
    cv::TweenManager& tweens_ = engine_.add_module<cv::TweenManager>();
};

TEST_F(CardPieces, AStepOfOneIsWrittenAtOnceAndALongerOneCountsForASecond) {
    PropHolder& prop = Prop();
    const cv::ui::Text& text = *prop.GetPropTMP();
    struct Case {
        int start;
        int target;
        bool atOnce;
    };
    // A difference of 0 or 1 in either direction is written directly. From 0 to 2 is the shortest
    // count, with 1 as the one figure in between.
    const Case cases[] = {{10, 11, true},  {10, 9, true},   {10, 10, true},
                          {10, 40, false}, {40, 10, false}, {0, 2, false}};
    for (const Case& c : cases) {
        prop.SetPropTextWithIncreaser(c.start, c.target);
        if (c.atOnce) {
            EXPECT_EQ(text.text(), std::to_string(c.target)) << c.start << " to " << c.target;
            continue;
        }
        EXPECT_EQ(text.text(), std::to_string(c.start)) << c.start << " to " << c.target;
        Step(0.5);
        const int between = std::stoi(text.text());
        EXPECT_NE(between, c.start) << c.start << " to " << c.target;
        EXPECT_NE(between, c.target) << c.start << " to " << c.target;
        // Brings the total to 1.05 seconds, past the end of the count, so the next case starts
        // with no count running.
        Step(0.55);
        EXPECT_EQ(text.text(), std::to_string(c.target)) << c.start << " to " << c.target;
    }
    // Writing over a count stops it.
    prop.SetPropTextWithIncreaser(0, 100);
    Step(0.2);
    prop.SetPropText("MAX");
    // The count would have ended 0.8 seconds from here, so one still running would have
    // overwritten the text.
    Step(1.0);
    EXPECT_EQ(text.text(), "MAX");
}

TEST_F(CardPieces, AShineSweepsFromStartToEndAndTheLoopRepeatsItUntilDisabled) {
    cv::SceneObject& o = Element("Shine");
    auto& shine = o.add_component<ShineEffect>();
    shine.m_shineStart = {-200.0f, 10.0f};
    shine.m_shineEnd = {200.0f, 10.0f};
    shine.m_duration = 0.5f;
    auto& rect = *o.get_component<cv::ui::RectTransform>();
    // Parked far from both ends, so finding it at the start shows that Shine() placed it there
    // before any frame ran.
    rect.set_anchored_position({999.0f, 999.0f});

    shine.Shine();
    EXPECT_EQ(rect.anchored_position(), shine.m_shineStart);
    Step(0.25);
    EXPECT_GT(rect.anchored_position().x, -200.0f);
    EXPECT_LT(rect.anchored_position().x, 200.0f);
    // 0.55 seconds in all, just over the sweep's 0.5.
    Step(0.3);
    EXPECT_EQ(rect.anchored_position(), shine.m_shineEnd);
    EXPECT_FALSE(shine.IsShining());

    // Loop: no shine before the shortest wait, at least one by the longest.
    shine.ShineLoop();
    EXPECT_TRUE(shine.IsLooping());
    Step(0.75);
    EXPECT_FALSE(shine.IsShining());
    EXPECT_EQ(rect.anchored_position(), shine.m_shineEnd);
    bool shone = false;
    // Looks after each frame, up to about 2.1 seconds from the start of the loop, because a shine
    // lasts half a second and a single look could miss it. It stops at the first sighting, so the
    // disabling below interrupts a shine in progress.
    for (int i = 0; i < 80 && !shone; ++i) {
        Step(1.0 / 60.0);
        shone = shine.IsShining();
    }
    EXPECT_TRUE(shone);

    shine.set_enabled(false);
    EXPECT_FALSE(shine.IsLooping());
    EXPECT_FALSE(shine.IsShining());
}

TEST_F(CardPieces, ThePowerFigurePulsesToOnePointFourFiveAndBackInAFifthOfASecond) {
    cv::SceneObject& o = Element("Power");
    // Kept inactive until the text, the holder and the colours are set, then switched on with its
    // fields in place.
    o.set_active(false);
    auto& power = o.add_component<CardPowerVisualController>();
    auto& text = o.add_component<cv::ui::Text>();
    text.set_color({0.0f, 0.0f, 0.0f, 1.0f});
    power.m_powerText = &text;
    power.m_textHolder = &o.transform();
    // With one colour in the list the target of the drift is certain.
    power.m_colors = {{1.0f, 0.2f, 0.1f, 1.0f}};
    o.set_active(true);

    power.ScaleAnim();
    // Half of the fifth of a second, where the pulse is at its largest.
    Step(0.1);
    EXPECT_NEAR(o.transform().local_scale().x, CardPowerVisualController::PULSE_SCALE, 0.02f);
    Step(0.1);
    EXPECT_NEAR(o.transform().local_scale().x, 1.0f, 0.02f);
    Step(0.05);
    EXPECT_FALSE(power.IsPulsing());

    // The tint drifts to a colour of the list in 1.2 s; its next cycles keep it there.
    Step(CardPowerVisualController::COLOR_SECONDS - 0.25 - 0.1);
    EXPECT_NE(text.color(), power.m_colors[0]);
    EXPECT_NE(text.color(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    Step(0.2);
    EXPECT_EQ(text.color(), power.m_colors[0]);
    // Two and a half further cycles, each aiming at the same single colour.
    Step(3.0);
    EXPECT_EQ(text.color(), power.m_colors[0]);
}

TEST_F(CardPieces, TheLevelBarGrowsToItsLengthAndTheIndicatorCrossesToTheOtherSide) {
    cv::SceneObject& canvas = Element("LevelProgress");
    canvas.set_active(false);
    auto& bar = canvas.add_component<ProgressBarCanvasController>();
    cv::SceneObject& progress = Element("Progress");
    cv::SceneObject& indicator = Element("Indicator");
    // The height of 12 here and the vertical scale of 2 below are there to show that Progress()
    // changes x and leaves y alone.
    indicator.transform().set_local_position({0.0f, 12.0f, 0.0f});
    progress.transform().set_local_scale({1.0f, 2.0f, 1.0f});
    bar.progressTransform = &progress.transform();
    bar.playerIndicator = &indicator.transform();
    bar.indicatorStart = -40.0f;
    struct Case {
        float t;
        float scaleX;
        float x;
    };
    // The scale runs from 1 to BarLength and the indicator from -40 to its mirror image at 40, so
    // t = 0.5 gives -40 + 80 * 0.5 = 0. Values outside 0 to 1 are clamped: 2 acts as 1, and -1 as
    // 0.
    const Case cases[] = {{0.0f, 1.0f, -40.0f},
                          {0.5f, (1.0f + ProgressBarCanvasController::BarLength) * 0.5f, 0.0f},
                          {1.0f, ProgressBarCanvasController::BarLength, 40.0f},
                          {2.0f, ProgressBarCanvasController::BarLength, 40.0f},
                          {-1.0f, 1.0f, -40.0f}};
    for (const Case& c : cases) {
        bar.Progress(c.t);
        EXPECT_FLOAT_EQ(progress.transform().local_scale().x, c.scaleX) << c.t;
        EXPECT_FLOAT_EQ(progress.transform().local_scale().y, 2.0f) << c.t;
        EXPECT_FLOAT_EQ(indicator.transform().local_position().x, c.x) << c.t;
        EXPECT_FLOAT_EQ(indicator.transform().local_position().y, 12.0f) << c.t;
    }
}

}  // namespace
}  // namespace hud_test
