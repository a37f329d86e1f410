/*
 * Makes the currency and sound managers as child objects of the given parent, then chains them
 * with the screen builders into one call.
 */
#include "content/FeedbackContent.h"
#include "content/templates/FeedbackCanvases.h"
#include "game/progression/CurrencyManager.h"
#include "game/services/SoundManager.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace templates {

void AddCurrencyManager(cv::SceneObject& parent) {
    parent.scene().create_object(kCurrencyManager, &parent).add_component<CurrencyManager>();
}

void AddSoundManager(cv::SceneObject& parent, const FeedbackContent& feedback) {
    auto& manager = parent.scene().create_object(kSoundManager, &parent).add_component<SoundManager>();
    // Keeps the address of the player template inside `feedback`, so that content must outlive the
    // sound manager.
    manager.AudioSourceTemp = &feedback.audioSourceTemp;
    manager.m_sounds = feedback.SoundList();
}

void AddFeedback(cv::SceneObject& parent, const FeedbackContent& feedback) {
    AddCurrencyManager(parent);
    AddSoundManager(parent, feedback);
    AddAnimatedTextCanvas(parent);
    AddCurrencyCanvas(parent);
    AddHoveringTextCanvas(parent);
    AddSettingsCanvas(parent);
    AddPauseCanvas(parent);
}

}  // namespace templates
