// The HUD screens laid out on phone screens held upright (9:16 and the taller 9:20) and on a
// landscape one: what they draw stays on the screen, every text fits its box on one line, the
// training screen's pieces keep clear of the money bar, the upgrade buttons and the banner strip,
// and every image finds its drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "content/templates/Ads.h"
#include "content/templates/FeedbackCanvases.h"
#include "content/templates/HudCanvases.h"
#include "content/templates/LeagueScreens.h"
#include "content/templates/UpgradeCanvas.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/NameGenerator.h"
#include "game/presentation/Extensions.h"
#include "game/presentation/GameplayCanvas.h"
#include "game/presentation/TrainingCanvasController.h"
#include "game/presentation/VersusCanvasController.h"
#include "game/presentation/VersusUIPlayerInfo.h"
#include "game/progression/Card.h"
#include "game/progression/CardSprites.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/PropHolder.h"
#include "platform/core/log.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "tests/render_ui/render_ui_fixture.h"
#include "tests/support/game_scene.h"

namespace {

using cv::ui::Rect;

struct Screen {
    const char* name;
    glm::vec2 size;
};
constexpr Screen kScreens[] = {
    {"portrait 9:16", {1080.0f, 1920.0f}},
    {"portrait 9:20", {1080.0f, 2400.0f}},
    {"landscape", {1920.0f, 1080.0f}},
};

// Canvas units of the banner strip at the foot of the screen.
constexpr float BANNER_HEIGHT = 150.0f;

bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class HudLayout : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override {
        begin_game_test();
        const auto started = start_game();
        ASSERT_TRUE(started) << started.error();
        start_training();
        Seconds(0.5);
    }
    void TearDown() override { end_game_test(); }

    void Seconds(double s) { run_game_frames(static_cast<int>(s * 60.0 + 0.5)); }
    cv::Scene& Scene() const { return engine_->scene(); }
    void SetScreen(glm::vec2 size) {
        ASSERT_TRUE(engine_->module<cv::PointerInput>()->set_screen_size(size));
    }

    // The screen rectangle of the named element (pixels, min top-left).
    Rect Of(const std::string& name) const {
        const cv::SceneObject* o = Scene().find_object(name);
        EXPECT_NE(o, nullptr) << name;
        const auto* rect = o ? o->get_component<cv::ui::RectTransform>() : nullptr;
        return rect ? cv::ui::screen_rect(*rect) : Rect{};
    }

    void Tap(const std::string& name) {
        finger_->press(Of(name).center());
        run_game_frames(1);
        finger_->release();
        run_game_frames(1);
    }

    // Every graphic of the named canvas: drawn on the screen (clipped by its masks), and each text's
    // glyphs within its box (so none wraps to a second line or spills over its neighbours).
    void ExpectOnScreenAndFitting(const char* canvasName, const Screen& screen) {
        SCOPED_TRACE(std::string(canvasName) + " on " + screen.name);
        const cv::SceneObject* canvas = Scene().find_object(canvasName);
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(canvas->get_component<cv::ui::Canvas>()->enabled());
        cv::render::UiBuilder builder{render_ui_test::atlas()};
        cv::render::UiDrawList list;
        cv::log::Capture capture;
        builder.build(Scene(), static_cast<int>(screen.size.x), static_cast<int>(screen.size.y), list);
        EXPECT_FALSE(capture.contains("no drawing for the sprite", cv::log::Level::Warning));

        const float scale = cv::ui::screen_scale_of(*canvas);
        int drawn = 0;
        for (const cv::ui::Graphic* graphic : Scene().find_all<cv::ui::Graphic>()) {
            if (cv::ui::canvas_of(graphic->object()) != canvas->get_component<cv::ui::Canvas>()) continue;
            const cv::render::UiSpan* span = list.span_of(graphic);
            if (!span || span->vertex_count == 0) continue;
            ++drawn;
            render_ui_test::Bounds bounds;
            for (std::uint32_t i = 0; i < span->vertex_count; ++i)
                bounds.add(list.vertices[span->first_vertex + i].position);
            const cv::ui::ClipState clip = cv::ui::clip_state(graphic->object());
            if (clip.clipped) continue;  // a shine streak: its mask keeps it on its element
            const std::string& name = graphic->object().name();
            EXPECT_GE(bounds.min.x, -1.0f) << name;
            EXPECT_GE(bounds.min.y, -1.0f) << name;
            EXPECT_LE(bounds.max.x, screen.size.x + 1.0f) << name;
            EXPECT_LE(bounds.max.y, screen.size.y + 1.0f) << name;
            const auto* text = dynamic_cast<const cv::ui::Text*>(graphic);
            if (!text) continue;
            const Rect box = cv::ui::screen_rect(*text->object().get_component<cv::ui::RectTransform>());
            const float em = text->font_size() * scale;
            // Glyph quads carry a little padding beyond the letters' own edges.
            const float slack = 0.15f * em;
            EXPECT_GE(bounds.min.x, box.min.x - slack) << name << ": " << text->text();
            EXPECT_LE(bounds.max.x, box.max.x + slack) << name << ": " << text->text();
            EXPECT_LE(bounds.size().y, 1.3f * em) << name << " wraps: " << text->text();
        }
        EXPECT_GT(drawn, 3);
    }

    // The canvas units of the banner strip, in pixels from the screen's top.
    float BannerTop(const char* canvasName, const Screen& screen) const {
        return screen.size.y - BANNER_HEIGHT * cv::ui::screen_scale_of(*Scene().find_object(canvasName));
    }
};

TEST_F(HudLayout, TheTrainingScreenFitsAndKeepsClearOfTheMoneyBarTheUpgradesAndTheBanner) {
    CurrencyManager::Instance()->UpdateMoneyAmount(100000, SourceType::test, true);
    Tap(templates::kStaminaTrack);
    Seconds(0.5);
    ASSERT_EQ(StateMachine::Instance->CurrentState(), StateMachine::Instance->TrainingState);
    // The widest figures the card can show: the top salary, a long career's points, full marks.
    const Card& card = *Scene().find_first<Card>();
    const CardSprites& sprites = *card.m_cardSprites;
    card.m_salaryProp->SetPropText(Extensions::ConvertIntToFormattedString(std::max(
        {sprites.m_rookieSalary, sprites.m_regularSalary, sprites.m_proSalary, sprites.m_legendSalary})));
    card.m_totalPTSProp->SetPropText(12345678);
    for (PropHolder* prop : {card.m_generalPowerProp, card.AccuracyProp(), card.StaminaProp()})
        prop->SetPropText(100);
    for (const Screen& screen : kScreens) {
        SetScreen(screen.size);
        ExpectOnScreenAndFitting(templates::kZoneProgressCanvas, screen);
        ExpectOnScreenAndFitting(templates::kTrainingCanvas, screen);
        SCOPED_TRACE(screen.name);
        const Rect money = Of(templates::kMoneyCounter);
        const std::vector<Rect> mine = {Of("ZoneProgressPanel"), Of(templates::kPlayerCard),
                                        Of("LeaguePanel"), Of(templates::kMatchButton)};
        for (const Rect& r : mine) {
            EXPECT_FALSE(Overlap(r, money));
            EXPECT_LE(r.max.y, BannerTop(templates::kTrainingCanvas, screen));
            for (const char* track :
                 {templates::kStaminaTrack, templates::kIncomeTrack, templates::kAccuracyTrack})
                EXPECT_FALSE(Overlap(r, Of(track))) << track;
        }
        for (std::size_t i = 0; i < mine.size(); ++i) {
            for (std::size_t k = i + 1; k < mine.size(); ++k)
                EXPECT_FALSE(Overlap(mine[i], mine[k])) << i << ", " << k;
        }
    }
}

TEST_F(HudLayout, TheVersusScreenAndTheScoreboardFit) {
    CurrencyManager::Instance()->UpdateMoneyAmount(100000, SourceType::test, true);
    Tap(templates::kStaminaTrack);
    Seconds(0.5);
    Tap(templates::kMatchButton);
    ASSERT_EQ(StateMachine::Instance->CurrentState(), StateMachine::Instance->VersusState);
    Seconds(3.0);
    ASSERT_TRUE(Scene().find_object(templates::kVersusCanvas)->get_component<cv::ui::Canvas>()->enabled());
    // The longest name the league can give: its longest first name and surname, as a junior.
    const auto longer = [](std::string_view a, std::string_view b) { return a.size() < b.size(); };
    const std::string longest =
        std::string(*std::max_element(NameGenerator::Names.begin(), NameGenerator::Names.end(), longer)) +
        std::string(NameGenerator::JUNIOR_SEPARATOR) +
        std::string(
            *std::max_element(NameGenerator::Surnames.begin(), NameGenerator::Surnames.end(), longer));
    VersusCanvasController::Instance()->OpponentInfo()->SetTexts("Regular1", longest, 0, "");
    VersusCanvasController::Instance()->UserInfo()->SetTexts("Regular1", longest, 0, "");
    for (const Screen& screen : kScreens) {
        SetScreen(screen.size);
        ExpectOnScreenAndFitting(templates::kVersusCanvas, screen);
        SCOPED_TRACE(screen.name);
        const Rect keep = Of(templates::kKeepTrainingButton);
        const Rect match = Of(templates::kMatchTimeButton);
        EXPECT_FALSE(Overlap(keep, match));
        EXPECT_FALSE(Overlap(keep, Of("VersusHeader")));
        // The match progress bar's marks, shown with the screen.
        const Rect marks = Of("Marks");
        EXPECT_GT(marks.width(), 0.0f);
        for (const Rect& r : {Of("VersusHeader"), keep, match}) EXPECT_FALSE(Overlap(r, marks));
        for (const Rect& r : {keep, match}) EXPECT_LE(r.max.y, BannerTop(templates::kVersusCanvas, screen));
    }

    SetScreen(kScreens[0].size);
    Tap(templates::kMatchTimeButton);
    Seconds(2.0);
    finger_->press(kCourtHold);
    run_game_frames(1);
    finger_->release();
    Seconds(0.5);
    ASSERT_EQ(StateMachine::Instance->CurrentState(), StateMachine::Instance->MatchState);
    // The versus screen took its match progress bar with it.
    EXPECT_FALSE(
        Scene().find_object(templates::kMatchProgressCanvas)->get_component<cv::ui::Canvas>()->enabled());
    for (const Screen& screen : kScreens) {
        SetScreen(screen.size);
        ExpectOnScreenAndFitting(templates::kGameplayCanvas, screen);
        SCOPED_TRACE(screen.name);
        EXPECT_FALSE(Overlap(Of("Scoreboard"), Of(templates::kMoneyCounter)));
    }
}

}  // namespace
