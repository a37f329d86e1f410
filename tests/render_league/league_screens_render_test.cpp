// The league's and the result's screens in a portrait window: the win screen beside the
// leaderboard, the transfer offer, the lose screen and the match progress bar, each shown from
// the game's own calls once training has begun. Each picture is looked at where its pieces are:
// the list's rows in their band colours, the buttons in theirs, and nowhere the placeholder that
// stands for a sprite without a drawing.
//
// COURTVALE_KEEP_SHOTS=FOLDER keeps the pictures there, to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>

#include "app/window_runner.h"
#include "game/league/LeaderboardCanvasController.h"
#include "game/league/LeaderboardItem.h"
#include "game/league/MatchProgressBarUiController.h"
#include "game/league/OpponentTeamData.h"
#include "game/league/OpponentTeamManager.h"
#include "game/league/ScrollerController.h"
#include "game/league/TeamCardComponent.h"
#include "game/league/TeamSelectionManager.h"
#include "game/league/TeamSelectionUiController.h"
#include "game/progression/FailCanvasController.h"
#include "game/progression/SuccessCanvasController.h"
#include "game/progression/UpgradeCanvasController.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "tests/render/render_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace render_test;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// The rectangle is the one the layout has at the moment of the call, so callers read it in the
// very frame they want to measure. The element's object must carry a RectTransform, as the result
// of the lookup is dereferenced straight away.
Region ScreenRegion(const cv::Component& element) {
    const cv::ui::Rect r = cv::ui::screen_rect(*element.get_component<cv::ui::RectTransform>());
    return {r.min, r.max};
}

// The placeholder's magenta.
bool IsMagenta(glm::vec3 c) {
    // Pure magenta (1, 0, 1) has hue 300 with full saturation and value, the middle of this band.
    // The band starts at 290 to stay clear of the pros' purple, which the rank-up test takes up to
    // 285.
    const Hsv h = ToHsv(c);
    return h.h >= 290.0f && h.h <= 310.0f && h.s >= 0.8f && h.v >= 0.5f;
}
// The rookie rows' blue.
bool IsBlue(glm::vec3 c) {
    const Hsv h = ToHsv(c);
    return h.h >= 195.0f && h.h <= 230.0f && h.s >= 0.5f && h.v >= 0.4f;
}

// Tests give a timeline of steps and shots; Run plays it in one window and fills the shots in, and
// the test then checks each picture against the regions measured in its frame. gtest builds a new
// fixture for each test, so each has its own folder and saved game.
class LeagueScreensRender : public ::testing::Test {
protected:
    struct Step {
        double at;
        std::function<void()> run;
        bool done = false;
    };
    // Tests fill this by position as {at, name, {}, {}, look}, so the order of the fields matters.
    // `name` becomes the file name and must differ between the shots of a run.
    struct Shot {
        double at;
        std::string name;
        Image image;
        std::vector<Region> regions;  // filled by `look` at the shot's frame
        std::function<std::vector<Region>()> look;
        bool taken = false;
    };

    // A failed ASSERT in here leaves only Run, not the test that called it, so the tests assert
    // the size of `regions` before they index into it. `seconds` must reach past the last shot, or
    // its `taken` check fails.
    void Run(std::vector<Step>& steps, std::vector<Shot>& shots, double seconds) {
        RunOptions run;
        run.headless = false;
        // The rank-up test writes its saved game under this same "data" folder before the run, so
        // the two paths must stay equal.
        run.dataDir = folder_ / "data";
        WindowRunOptions window = RepeatableWindow(WIDTH, HEIGHT, seconds);
        for (const Shot& s : shots) window.screenshots.push_back({s.at, folder_ / (s.name + ".png")});
        window.afterFrame = [&](std::uint64_t, double time) {
            // Steps go before shots, so when both fall due in one frame `look` measures the state
            // after the step.
            for (Step& step : steps) {
                // The margin lets a frame that comes out a hair under the mark, such as 0.5999999
                // for 0.6, still count instead of leaving the work to the next frame.
                if (!step.done && time + 1e-6 >= step.at) {
                    step.done = true;
                    step.run();
                }
            }
            for (Shot& s : shots) {
                if (!s.taken && time + 1e-6 >= s.at) {
                    s.taken = true;
                    // Measured now and not after the run, because the cell moves and later steps
                    // hide the screens. A shot without `look` keeps its regions empty and gets
                    // only the checks made in Run.
                    if (s.look) s.regions = s.look();
                }
            }
        };
        std::ostringstream out, err;
        ASSERT_EQ(RunWindowed(run, window, out, err), 0) << err.str();
        const char* keep = std::getenv("COURTVALE_KEEP_SHOTS");
        for (Shot& s : shots) {
            ASSERT_TRUE(s.taken) << s.name;
            s.image = LoadPng(folder_ / (s.name + ".png"));
            ASSERT_EQ(s.image.width, WIDTH) << s.name;
            // An empty variable counts as unset. The folder must exist already, as copy_file
            // throws otherwise; a picture of the same name is replaced, so names should differ
            // between tests too.
            if (keep && *keep) {
                std::filesystem::copy_file(folder_ / (s.name + ".png"),
                                           std::filesystem::path(keep) / (s.name + ".png"),
                                           std::filesystem::copy_options::overwrite_existing);
            }
            // The picture has 540 x 960 = 518,400 pixels, so no more than 259 of them may be
            // magenta. EXPECT instead of ASSERT lets the remaining shots still be loaded and
            // checked.
            EXPECT_LT(Share(s.image, {{0, 0}, {WIDTH, HEIGHT}}, IsMagenta), 0.0005)
                << s.name << ": a placeholder";
        }
    }

    test_support::TempFolder folder_{"render-league"};
};

TEST_F(LeagueScreensRender, TheWinScreenStandsUnderTheLeaderboardWithItsButtons) {
    REQUIRE_DISPLAY();
    std::vector<Step> steps{{0.6, [] {
                                 // As a match has it: no upgrade buttons.
                                 if (auto* upgrades = UpgradeCanvasController::Instance()) upgrades->Hide();
                                 SuccessCanvasController::Instance()->Show([] {}, 54, 48, 45, 38);
                             }}};
    std::vector<Shot> shots{{3.4, "win", {}, {}, [] {
                                 const auto* win = SuccessCanvasController::Instance();
                                 const auto* list = ScrollerController::Instance();
                                 return std::vector<Region>{ScreenRegion(*win->m_rewardedButton),
                                                            ScreenRegion(*win->m_getButton),
                                                            ScreenRegion(*list->vScroller)};
                             }}};
    Run(steps, shots, 3.5);
    const Shot& win = shots[0];
    ASSERT_EQ(win.regions.size(), 3u);
    const Region rewarded = win.regions[0];
    const Region get = win.regions[1];
    const Region list = win.regions[2];
    EXPECT_GT(Share(win.image, rewarded, IsGreen), 0.4) << "the rewarded button";
    // y grows downwards, so max.y is a lower edge and min.y an upper one. The extra pixel lets the
    // two buttons touch.
    EXPECT_LT(rewarded.max.y, get.min.y + 1.0f) << "the get button under it";
    // With a height of 960, this and the next check keep the button's lower edge between 768 and
    // 892.8.
    EXPECT_GT(get.max.y, HEIGHT * 0.8f);
    EXPECT_LT(get.max.y, HEIGHT * 0.93f) << "clear of the banner strip";
    EXPECT_LT(list.max.y, rewarded.min.y) << "the list above the result";
    EXPECT_GT(list.min.y, HEIGHT * 0.08f) << "below the money bar";
    // A fresh player at the bottom rank: rookie rows.
    EXPECT_GT(Share(win.image, list, IsBlue), 0.3) << "the rookie rows";
    EXPECT_GT(Share(win.image, list, IsWhite), 0.01) << "their texts";
}

// A player at rank 21 (the last pro rank) wins again: the cell swells and counts to 20, the first
// legend rank, turning from purple to the legends' gold.
TEST_F(LeagueScreensRender, TheUsersCellSwellsAndTakesTheLegendsColourAsItMovesUp) {
    REQUIRE_DISPLAY();
    {
        // Written before the game starts, so that its start-up finds rank 21. The block lets go of
        // the store before Run starts the game on the same folder.
        auto store = cv::Store::open(folder_ / "data" / "prefs.sqlite3");
        ASSERT_TRUE(store->set_int("Player_Last_Index", 21));
        ASSERT_TRUE(store->set_int("first_win", 0));
    }
    // After the leaderboard's start-up has put the cell on its row (2.5 s), as a match would.
    std::vector<Step> steps{{3.0, [] {
                                 if (auto* upgrades = UpgradeCanvasController::Instance()) upgrades->Hide();
                                 SuccessCanvasController::Instance()->Show([] {}, 54, 48, 45, 38);
                             }}};
    const auto cell = [] {
        return std::vector<Region>{ScreenRegion(*LeaderboardCanvasController::Instance()->PlayerCell)};
    };
    // The rank-up starts 0.7 s after the screen, swells for 0.2 s, counts and scrolls for 0.45 s
    // and settles in 0.3 s.
    std::vector<Shot> shots{{3.6, "rank_up_before", {}, {}, cell},
                            {4.05, "rank_up_counting", {}, {}, cell},
                            {5.0, "rank_up_after", {}, {}, cell}};
    // With the screen opened at 3.0 s, the cell starts to swell at 3.7, counts from 3.9 to 4.35
    // and has settled by 4.65. The shots at 3.6, 4.05 and 5.0 thus fall before, during and after;
    // if those durations change, these times must follow.
    Run(steps, shots, 5.1);
    const auto gold = [](glm::vec3 c) {
        const Hsv h = ToHsv(c);
        return h.h >= 35.0f && h.h <= 55.0f && h.s >= 0.6f && h.v >= 0.5f;
    };
    const auto purple = [](glm::vec3 c) {
        const Hsv h = ToHsv(c);
        return h.h >= 250.0f && h.h <= 285.0f && h.s >= 0.4f && h.v >= 0.4f;
    };
    for (const Shot& s : shots) ASSERT_EQ(s.regions.size(), 1u) << s.name;
    EXPECT_GT(Share(shots[0].image, shots[0].regions[0], purple), 0.4) << "a pro's row";
    const Region swollen = shots[1].regions[0];
    // A settled cell 400 pixels wide would need more than 480 here. As the swollen cell must also
    // fit the 540 of the screen, the settled one has to stay under 450.
    EXPECT_GT(swollen.max.x - swollen.min.x, (shots[2].regions[0].max.x - shots[2].regions[0].min.x) * 1.2f);
    EXPECT_GT(Share(shots[2].image, shots[2].regions[0], gold), 0.4) << "a legend's row";
    EXPECT_GE(swollen.min.x, 0.0f) << "still on the screen";
    EXPECT_LE(swollen.max.x, static_cast<float>(WIDTH));
}

TEST_F(LeagueScreensRender, TheOfferShowsTwoCardsAndTheLoseScreenItsTwoWays) {
    REQUIRE_DISPLAY();
    // The offer is taken at 1.5 and the lose screen at 2.3, each 0.1 s before the step that hides
    // it. Whoever moves a step has to move the shot that belongs to it.
    std::vector<Step> steps{
        {0.6,
         [] {
             if (auto* upgrades = UpgradeCanvasController::Instance()) upgrades->Hide();
             const TeamSelectionManager* teams = TeamSelectionManager::Instance;
             const OpponentTeamData* offered = OpponentTeamManager::Instance()->GetTeamOfferInfo(100);
             TeamSelectionUiController::Instance()->Show(*teams->TeamInfo(), *offered, {80, 200});
         }},
        {1.4, [] { TeamSelectionUiController::Instance()->RightTeam->SetSelected(true); }},
        {1.6,
         [] {
             TeamSelectionUiController::Instance()->Hide();
             FailCanvasController::Instance()->Show([] {}, 31, 44, 36, 51);
         }},
        {2.4,
         [] {
             FailCanvasController::Instance()->Hide();
             LeaderboardCanvasController::Instance()->Hide();
             MatchProgressBarUiController::Instance()->Show();
         }},
    };
    std::vector<Shot> shots{
        {1.5,
         "offer",
         {},
         {},
         [] {
             const auto* offer = TeamSelectionUiController::Instance();
             return std::vector<Region>{ScreenRegion(*offer->LeftTeam->SelfButton),
                                        ScreenRegion(*offer->RightTeam->SelfButton),
                                        ScreenRegion(*offer->SelectButton)};
         }},
        {2.3,
         "lose",
         {},
         {},
         [] {
             const auto* lose = FailCanvasController::Instance();
             return std::vector<Region>{ScreenRegion(*lose->m_tryAgain),
                                        ScreenRegion(*lose->m_backToTraining)};
         }},
        {3.0, "progress", {}, {}, nullptr},
    };
    Run(steps, shots, 3.1);
    const Shot& offer = shots[0];
    ASSERT_EQ(offer.regions.size(), 3u);
    EXPECT_LT(offer.regions[0].max.x, offer.regions[1].min.x) << "side by side";
    EXPECT_LT(offer.regions[0].max.y, offer.regions[2].min.y) << "the select button under the cards";
    EXPECT_GT(offer.regions[0].max.x - offer.regions[0].min.x, WIDTH * 0.35f) << "cards big enough to read";
    const Shot& lose = shots[1];
    ASSERT_EQ(lose.regions.size(), 2u);
    EXPECT_GT(Share(lose.image, lose.regions[0], IsGreen), 0.4) << "try again";
    EXPECT_LT(lose.regions[0].max.y, lose.regions[1].min.y);
}

}  // namespace
