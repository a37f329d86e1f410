// What a card tells the player beyond its value and price: the next level's value, and the
// answer to a tap it cannot sell (a shake and the money still missing).
#include <string>
#include <vector>

#include "game/presentation/HoveringTextCanvasController.h"
#include "game/progression/UpgradeCardNudge.h"
#include "tests/upgrades/upgrade_fixture.h"

namespace {

using upgrade_test::UpgradeTest;
using upgrade_test::ValueText;

// The readers are templates because the three upgraders are separate types; they need just the
// m_nextValueField and m_upgradeButton members that each track has. Message state is read through
// HoveringTextCanvasController::Instance instead, so it is shared by the cards and can carry over
// from one tap to the next.
class CardFeedback : public UpgradeTest {
protected:
    // Gives the text whether or not its canvas is visible, so visibility has to be asked
    // separately through MessageShown.
    static std::string Message() {
        const HoveringTextCanvasController* message = HoveringTextCanvasController::Instance;
        return message && message->HoveringText ? message->HoveringText->text() : "";
    }
    static bool MessageShown() {
        const HoveringTextCanvasController* message = HoveringTextCanvasController::Instance;
        return message && message->ParentCanvas && message->ParentCanvas->enabled();
    }
    // A lost label reads as "<no label>" and not as an empty text, so it cannot pass for a maxed
    // card, whose label is expected to be empty.
    template <typename Track>
    static std::string NextText(const Track& track) {
        return track.m_nextValueField ? track.m_nextValueField->text() : "<no label>";
    }
    // The component is dereferenced unchecked: the button's object must carry an UpgradeCardNudge.
    template <typename Track>
    static UpgradeCardNudge& Nudge(const Track& track) {
        return *track.m_upgradeButton->object().template get_component<UpgradeCardNudge>();
    }
    template <typename Track>
    static float CardX(const Track& track) {
        return track.m_upgradeButton->object()
            .template get_component<cv::ui::RectTransform>()
            ->anchored_position()
            .x;
    }
};

TEST_F(CardFeedback, EachCardShowsTheNextLevelsValueBesideTheCurrentOne) {
    Start();
    StartTraining();
    // Built-in lists: stamina 50 + 250 k / 350 (one decimal), income 10 + k, accuracy 49 + k.
    struct Row {
        std::string value, next;
    };
    const std::vector<Row> fresh{{ValueText(*Stamina()), NextText(*Stamina())},
                                 {ValueText(*Income()), NextText(*Income())},
                                 {ValueText(*Accuracy()), NextText(*Accuracy())}};
    const std::vector<Row> expected{{"50.0", "\u2192 50.7"}, {"10", "\u2192 11"}, {"49", "\u2192 50"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fresh[i].value, expected[i].value);
        EXPECT_EQ(fresh[i].next, expected[i].next);
    }

    SetMoney(1000);
    TapTrack(*Income());
    TapTrack(*Stamina());
    EXPECT_EQ(ValueText(*Income()), "11");
    EXPECT_EQ(NextText(*Income()), "\u2192 12") << "a purchase moves the next value on";
    EXPECT_EQ(ValueText(*Stamina()), "50.7");
    EXPECT_EQ(NextText(*Stamina()), "\u2192 51.4");
    EXPECT_EQ(NextText(*Accuracy()), "\u2192 50") << "the other tracks keep theirs";
}

TEST_F(CardFeedback, AMaxedCardShowsNoNextValueAndATapOnItSaysNothing) {
    // Set before Start, so the track is built from this list. Two rows leave exactly one purchase:
    // from yield 5 to yield 6 for 20.
    SetRemote(RemoteKey::INCOME_UPGRADE, R"({"data":[{"price":0,"yield":5},{"price":20,"yield":6}]})");
    Start();
    StartTraining();
    IncomeUpgrader& income = *Income();
    EXPECT_EQ(NextText(income), "\u2192 6");
    SetMoney(20);
    TapTrack(income);
    // Stops the test here if the end was not reached, since the checks below hold only for a maxed
    // card.
    ASSERT_TRUE(income.IsReachMax());
    EXPECT_EQ(NextText(income), "");
    // The 20 are spent by now, yet nothing is missing because there is no next price to fall short
    // of.
    EXPECT_EQ(income.GetMissingMoney(), 0);
    TapTrack(income);
    EXPECT_FALSE(Nudge(income).IsShaking());
    EXPECT_FALSE(MessageShown());
}

TEST_F(CardFeedback, ATapOnACardThatCannotBeBoughtShakesItAndSaysWhatIsMissing) {
    Start();
    StartTraining();
    IncomeUpgrader& income = *Income();  // the next level costs 85
    struct Case {
        const char* name;
        int money;
        bool locked;
        bool nudges;
        std::string message;
    };
    // The message is price minus balance: 85 - 50 = 35, 85 - 0 = 85, 85 - 84 = 1. The locked row
    // has the same empty purse as the second one, so its silence can come from the lock alone.
    const Case cases[] = {
        {"fifty of eighty-five", 50, false, true, "Need 35 more"},
        {"nothing at all", 0, false, true, "Need 85 more"},
        {"one short", 84, false, true, "Need 1 more"},
        {"locked by hand", 0, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMoney(c.money);
        if (c.locked) income.LockButtonManually();
        // Every row taps a button that is not interactable, so an answer shows that such taps
        // still reach the card.
        ASSERT_FALSE(income.m_upgradeButton->is_interactable());
        // Taken before the tap, while the card is still; the movement and the return are both
        // measured against it.
        const float rest = CardX(income);
        TapTrack(income);
        EXPECT_EQ(Nudge(income).IsShaking(), c.nudges);
        EXPECT_EQ(MessageShown(), c.nudges);
        if (c.nudges) {
            EXPECT_EQ(Message(), c.message);
        }
        EXPECT_EQ(income.GetLastBoughtProductIndex(), 0) << "nothing is sold";
        EXPECT_EQ(CurrencyManager::GetMoneyAmount(), c.money);
        // The shake swings the card off its place and puts it back where it stood.
        bool moved = false;
        // The swing has to begin and end within these 40 frames, as the checks after the loop want
        // the card at rest.
        for (int i = 0; i < 40; ++i) {
            Frame();
            moved = moved || CardX(income) != rest;
        }
        EXPECT_EQ(moved, c.nudges);
        EXPECT_FALSE(Nudge(income).IsShaking());
        // Exact float equality on purpose: a small leftover offset would add up over repeated
        // taps.
        EXPECT_EQ(CardX(income), rest);
        Frames(180);  // the message runs out
        // Lifts the lock and then sets the button from the balance again, so the purchase below
        // does not start with a locked card.
        if (c.locked) {
            income.UnlockButtonManually();
            income.SetActiveButtonBasedOnMoney();
        }
    }

    // Affordable: the tap buys, and the card neither shakes nor speaks.
    SetMoney(85);
    // The balance equals the price, the near side of the limit whose far side is the 84 row.
    TapTrack(income);
    EXPECT_EQ(income.GetLastBoughtProductIndex(), 1);
    EXPECT_FALSE(Nudge(income).IsShaking());
    EXPECT_FALSE(MessageShown());
}

}  // namespace
