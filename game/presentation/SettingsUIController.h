#pragma once
// The settings panel: sound effects, music and vibration switches, and the version label.
//
// Each switch is stored under its type's name ("Sound", "Music", "Haptic"): 1 on, 0 off, a
// missing key on, anything else off. A click applies the new state at once (sound manager or the
// device haptics switch), stores it, flushes the store and redraws the button from the store.
#include "game/presentation/CanvasController.h"
#include "game/presentation/SettingsType.h"
#include "platform/core/event.h"

class SettingsButtonComponent;
namespace cv::ui {
class Button;
class Text;
}  // namespace cv::ui

class SettingsUIController : public CanvasController<SettingsUIController> {
public:
    // Scene values.
    SettingsButtonComponent* m_soundButtonComponent = nullptr;
    SettingsButtonComponent* m_musicButtonComponent = nullptr;
    SettingsButtonComponent* m_hapticButtonComponent = nullptr;
    cv::ui::Button* m_closeButton = nullptr;
    cv::ui::Text* m_version = nullptr;

    void Show(std::function<void()> onComplete = {}) override;

    // The stored state of a switch; read by the sound manager when it starts.
    [[nodiscard]] static bool GetPref(SettingsType type);
    void UpdatePref(SettingsType type);
    void Init();
    [[nodiscard]] SettingsButtonComponent* GetSettingsComponent(SettingsType type) const;

protected:
    void awake() override;

private:
    void Toggle(SettingsType type, bool wasOn);

    cv::ScopedSubscription _close;
};
