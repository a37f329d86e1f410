/*
 * Connects the settings toggles to the store and to the sound and haptic services. UpdatePref
 * reads a stored value and binds a button to it, a click runs Toggle, and Toggle applies and saves
 * the new value before calling UpdatePref again. The store is thus the source for what the buttons
 * show.
 */
#include "game/presentation/SettingsUIController.h"

#include <string>

#include "game/presentation/SettingsButtonComponent.h"
#include "game/services/DeviceHaptics.h"
#include "game/services/SoundManager.h"
#include "platform/core/application.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void SettingsUIController::awake() {
    CanvasController::awake();
    // A stored "off" is in force from the start of the game.
    UpdatePref(SettingsType::Haptic);
    // Done apart from UpdatePref, which returns early when no haptic button is set.
    DeviceHaptics::SetTapticOn(GetPref(SettingsType::Haptic));
}

void SettingsUIController::Show(std::function<void()> onComplete) {
    if (m_version) m_version->set_text("v" + cv::application().version);
    if (m_closeButton) {
        // Each Show binds the close button anew, so the old listener is cleared first.
        m_closeButton->on_click().clear();
        _close = m_closeButton->on_click().listen([this] { Hide(); });
    }
    Init();
    CanvasController::Show(std::move(onComplete));
}

bool SettingsUIController::GetPref(SettingsType type) {
    const std::string_view key = SettingsTypeKey(type);
    if (key.empty()) return false;
    // A key never written counts as on; a stored value other than 1 counts as off.
    return cv::Store::current().get_int(key, 1) == 1;
}

void SettingsUIController::Init() {
    UpdatePref(SettingsType::Sound);
    UpdatePref(SettingsType::Music);
    UpdatePref(SettingsType::Haptic);
}

SettingsButtonComponent* SettingsUIController::GetSettingsComponent(SettingsType type) const {
    switch (type) {
        case SettingsType::Sound:
            return m_soundButtonComponent;
        case SettingsType::Music:
            return m_musicButtonComponent;
        case SettingsType::Haptic:
            return m_hapticButtonComponent;
    }
    return nullptr;
}

void SettingsUIController::UpdatePref(SettingsType type) {
    SettingsButtonComponent* button = GetSettingsComponent(type);
    if (!button) return;
    const bool isOn = GetPref(type);
    // The click carries the state shown at binding time, so the button must be bound again after
    // each change or a second click would repeat the first.
    button->Init(isOn, type, [this, type, isOn] { Toggle(type, isOn); });
}

void SettingsUIController::Toggle(SettingsType type, bool wasOn) {
    const bool isOn = !wasOn;
    switch (type) {
        case SettingsType::Haptic:
            DeviceHaptics::SetTapticOn(isOn);
            break;
        case SettingsType::Music:
            if (SoundManager::Instance) SoundManager::Instance->SetMusicActive(isOn);
            break;
        case SettingsType::Sound:
            if (SoundManager::Instance) SoundManager::Instance->SetSoundActive(isOn);
            break;
    }
    cv::Store& store = cv::Store::current();
    store.set_int(SettingsTypeKey(type), isOn ? 1 : 0);
    store.flush();
    // Comes after the write because it reads the store again; any earlier and the button would be
    // redrawn in its old state.
    UpdatePref(type);
}
