#pragma once
// The authored feedback pieces (managers and screens) built the way the game scene builds them,
// with an event system, on the feedback fixture's engine.
#include <gtest/gtest.h>

#include "content/FeedbackContent.h"
#include "content/GameContent.h"
#include "content/templates/FeedbackCanvases.h"
#include "feedback_fixture.h"
#include "game/presentation/SettingsButtonComponent.h"
#include "game/presentation/SettingsUIController.h"
#include "game/progression/CurrencyCanvasController.h"
#include "game/progression/CurrencyManager.h"
#include "game/services/SoundManager.h"
#include "platform/core/template.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace feedback_test {

class FeedbackSceneTest : public FeedbackTest {
protected:
    void SetUp() override {
        auto loaded = LoadFeedbackContent(DefaultContentDir());
        ASSERT_TRUE(loaded) << loaded.error();
        content_ = std::make_unique<FeedbackContent>(std::move(loaded).value());
    }
    void TearDown() override {
        engine_.reset();
        content_.reset();
        SoundManager::Instance = nullptr;
    }

    // Builds the pieces as one template copy, so that nothing wakes half authored.
    void Build() {
        const FeedbackContent* feedback = content_.get();
        scene().instantiate(cv::Template{
            "FeedbackScene", [feedback](cv::SceneObject& root) {
                root.scene().create_object("EventSystem", &root).add_component<cv::ui::EventSystem>();
                templates::AddFeedback(root, *feedback);
            }});
        Frame();
    }

    cv::SceneObject& Find(const char* name) {
        cv::SceneObject* o = scene().find_object(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }

    CurrencyManager& Currency() { return *CurrencyManager::Instance(); }
    CurrencyCanvasController& CurrencyCanvas() { return *CurrencyCanvasController::Instance(); }
    SettingsUIController& Settings() { return *SettingsUIController::Instance(); }
    std::string MoneyLabel() { return CurrencyCanvas().m_moneyField->text(); }

    std::unique_ptr<FeedbackContent> content_;
};

}  // namespace feedback_test
