// The feedback pieces inside the authored game scene.
#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/templates/FeedbackCanvases.h"
#include "feedback_fixture.h"
#include "game/game_flow/GameManager.h"
#include "game/presentation/AnimatedTextCanvasController.h"
#include "game/presentation/HoveringTextCanvasController.h"
#include "game/presentation/SettingsUIController.h"
#include "game/presentation/SlowDownText.h"
#include "game/presentation/WorldScaleText.h"
#include "game/progression/CurrencyCanvasController.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/MoneyText.h"
#include "game/services/SoundManager.h"
#include "game/services/Sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace feedback_test {
namespace {

// Builds the whole authored game scene and checks that the feedback pieces work together inside
// it. SetUp loads the content, instantiates the scene and runs three frames before a test touches
// the shared instances. Tests act through those instances or by clicking, let game time pass, and
// then look at labels, canvases, audio players or the event log.
class GameSceneTest : public FeedbackTest {
protected:
    void SetUp() override {
        auto loaded = LoadGameContent();
        ASSERT_TRUE(loaded) << loaded.error();
        content_ = std::move(loaded).value();
        scene().instantiate(content_->gameScene);
        Frames(3);
    }
    void TearDown() override {
        // The scene was built from content_, so the engine that holds it goes first.
        engine_.reset();
        content_.reset();
    }

    std::unique_ptr<GameContent> content_;
};

TEST_F(GameSceneTest, EveryFeedbackPieceIsThereOnce) {
    ASSERT_NE(CurrencyManager::Instance(), nullptr);
    ASSERT_NE(SoundManager::Instance, nullptr);
    ASSERT_NE(SettingsUIController::Instance(), nullptr);
    ASSERT_NE(CurrencyCanvasController::Instance(), nullptr);
    ASSERT_NE(HoveringTextCanvasController::Instance, nullptr);
    AnimatedTextCanvasController* texts = AnimatedTextCanvasController::Instance();
    // Stops here if the controller is missing, because the lines below dereference it.
    ASSERT_NE(texts, nullptr);
    EXPECT_NE(texts->SlowdownText(), nullptr);
    EXPECT_NE(texts->MoneyText(), nullptr);
    EXPECT_NE(texts->PerfectText(), nullptr);
    EXPECT_NE(texts->StrikeText(), nullptr);
    EXPECT_EQ(SoundManager::Instance->BounceCountWithSound(), 2);
    // A set Instance says nothing about duplicates, so the scene is searched too.
    EXPECT_EQ(scene().find_all<SoundManager>().size(), 1u);
}

TEST_F(GameSceneTest, SoundsPlayThroughTheAuthoredList) {
    SoundManager& sound = *SoundManager::Instance;
    cv::log::Capture capture;
    for (auto type : {SoundManager::AudioType::Buzzer, SoundManager::AudioType::PerfectNetSwish,
                      SoundManager::AudioType::SuccessNetSwish, SoundManager::AudioType::Board,
                      SoundManager::AudioType::Buy, SoundManager::AudioType::BounceMid}) {
        sound.PlaySound(type);
        const Sounds* asset = sound.FindSound(type, false);
        ASSERT_NE(asset, nullptr) << SoundManager::AudioTypeName(type);
        bool playing = false;
        // Any player in the pool may have taken the sound, so all are searched for one that holds
        // this clip and is playing. No frame is run in between, so the sound has had no time to
        // end.
        for (std::size_t i = 0; i < sound.PoolSize(); ++i) {
            const cv::AudioSource* p = sound.PoolPlayer(i);
            playing = playing || (p->clip() == asset->Audio && p->is_playing());
        }
        EXPECT_TRUE(playing) << SoundManager::AudioTypeName(type);
    }
    EXPECT_EQ(capture.count(cv::log::Level::Error), 0u);
}

TEST_F(GameSceneTest, MoneyIsReportedWithTheGameManagersLevel) {
    ASSERT_NE(GameManager::Instance, nullptr);
    CurrencyManager::Instance()->UpdateMoneyAmount(15, SourceType::single_basket, true);
    nlohmann::json transaction;
    // Keeps the last transaction found. With none the value stays null, and the check after the
    // loop stops the test.
    for (const auto& e : Events("analytics")) {
        if (e["kind"] == "transaction") transaction = e;
    }
    ASSERT_FALSE(transaction.is_null());
    // The scene without a game manager reports level 0; here the report has to follow the manager.
    EXPECT_EQ(transaction["level"], GameManager::Instance->GetLevel());
    // The store starts empty, so 0 + 15 is shown at once because updateUi is true.
    EXPECT_EQ(CurrencyCanvasController::Instance()->m_moneyField->text(), "15");
}

TEST_F(GameSceneTest, TheMoneyBarOpensTheSettingsPanel) {
    CurrencyCanvasController::Instance()->Show();
    // Gives the bar time to appear before the click, which is aimed at the button's place on
    // screen at that moment.
    RunFor(0.4);
    cv::SceneObject* button = scene().find_object(templates::kSettingsButton);
    ASSERT_NE(button, nullptr);
    Click(*button);
    RunFor(0.4);
    EXPECT_TRUE(scene().find_object(templates::kSettingsCanvas)->get_component<cv::ui::Canvas>()->enabled());
}

TEST_F(GameSceneTest, TheFloatingMessageShowsAndGoes) {
    HoveringTextCanvasController::Instance->PlayAnimation("AD IS NOT READY");
    cv::ui::Canvas* canvas =
        scene().find_object(templates::kHoveringTextCanvas)->get_component<cv::ui::Canvas>();
    // Checked before any frame runs: the message has to be visible as soon as PlayAnimation
    // returns.
    EXPECT_TRUE(canvas->enabled());
    // Must stay longer than the message's whole run, or the canvas would still be enabled below.
    RunFor(2.7);
    EXPECT_FALSE(canvas->enabled());
}

TEST_F(GameSceneTest, ThePauseScreenShowsWhileTheGameIsPausedAndGoesAfter) {
    ASSERT_NE(GameManager::Instance, nullptr);
    cv::ui::Canvas* canvas = scene().find_object(templates::kPauseCanvas)->get_component<cv::ui::Canvas>();
    // Rules out a canvas that was already enabled before the pause.
    EXPECT_FALSE(canvas->enabled());
    GameManager::Instance->PauseGame(true);
    // Frames go on while the game is paused, and the screen has to appear during them and not wait
    // for play to resume.
    RunFor(0.4);
    EXPECT_TRUE(canvas->enabled());
    GameManager::Instance->PauseGame(false);
    RunFor(0.4);
    EXPECT_FALSE(canvas->enabled());
}

}  // namespace
}  // namespace feedback_test
