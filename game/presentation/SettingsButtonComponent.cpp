/*
 * Draws one settings toggle for a given state and binds its click action. Init does the whole job
 * and is meant to be called again whenever the state changes; the component does not store the
 * state itself. SetTypes picks the icon and label, and sprites are looked up by name in the shared
 * sprite set.
 */
#include "game/presentation/SettingsButtonComponent.h"

#include <string>
#include <utility>

#include "game/presentation/SpriteSoBase.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

// The sprite of that name from the sprite set; a name the set lacks leaves the image blank.
void SetSprite(cv::ui::Image* image, const char* name) {
    if (!image) return;
    const std::string* sprite = SpriteSoBase::Instance ? SpriteSoBase::Instance->GetSprite(name) : nullptr;
    image->set_sprite(sprite ? *sprite : std::string());
}

}  // namespace

void SettingsButtonComponent::Init(bool isOn, SettingsType type, std::function<void()> onClick) {
    SetSprite(m_buttonImage, isOn ? ON_BACKGROUND : OFF_BACKGROUND);
    if (m_button) {
        // Init can run many times on the same button, so older listeners are removed first;
        // otherwise one click would run several actions.
        m_button->on_click().clear();
        _click = m_button->on_click().listen(std::move(onClick));
    }
    SetTypes(type, isOn);
    if (m_text) m_text->set_color(isOn ? _onColor : _offColor);
    if (m_state) {
        m_state->set_text(isOn ? "ON" : "OFF");
        m_state->set_color(isOn ? STATE_ON_COLOR : STATE_OFF_COLOR);
    }
}

void SettingsButtonComponent::SetTypes(SettingsType type, bool isOn) {
    const char* label = nullptr;
    const char* icon = nullptr;
    switch (type) {
        case SettingsType::Sound:
            label = "sound";
            icon = isOn ? "ic_sound_on" : "ic_sound_off";
            break;
        case SettingsType::Music:
            label = "music";
            icon = isOn ? "ic_music_on" : "ic_music_off";
            break;
        case SettingsType::Haptic:
            label = "vibration";
            icon = isOn ? "ic_vibro_on" : "ic_vibro_off";
            break;
    }
    // Each case sets label and icon together, so this one test covers both.
    if (!label) return;
    SetSprite(m_icon, icon);
    if (m_text) m_text->set_text(label);
}
