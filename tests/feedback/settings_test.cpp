// The settings panel: what each switch shows, what a click stores and applies, and what survives a
// restart.
#include <gtest/gtest.h>

#include <string>

#include "feedback_scene.h"
#include "game/services/DeviceHaptics.h"
#include "game/services/TapticBrask.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace feedback_test {
namespace {

// Checks the settings panel by comparing three places that must agree: the value in the store, the
// state of the service a switch drives, and what the switch draws. A test builds the scene, opens
// the panel, clicks a toggle found by its object name and then looks at all three. Stored values
// and globals such as the version are set before Build, so that they are in place when the scene
// starts. The restart test replaces the engine and the store to show that the saved value alone
// brings the switch back.
struct Look {
    SettingsType type;
    const char* toggle;  // the toggle's object
    const char* label;
    const char* iconOn;
    const char* iconOff;
};
// Tests refer to rows by index, music as 1 and haptic as 2, so the order matters.
constexpr Look kLooks[] = {
    {SettingsType::Sound, templates::kSoundToggle, "sound", "ic_sound_on", "ic_sound_off"},
    {SettingsType::Music, templates::kMusicToggle, "music", "ic_music_on", "ic_music_off"},
    {SettingsType::Haptic, templates::kHapticToggle, "vibration", "ic_vibro_on", "ic_vibro_off"},
};

class SettingsTest : public FeedbackSceneTest {
protected:
    // Looked up again on each call, so after a rebuild it gives the new panel's component.
    SettingsButtonComponent& Toggle(const Look& look) { return *Settings().GetSettingsComponent(look.type); }

    void ExpectShows(const Look& look, bool on) {
        SettingsButtonComponent& t = Toggle(look);
        EXPECT_EQ(t.m_buttonImage->sprite(), on ? "btn_med_green_30px" : "btn_med_gray_30px") << look.label;
        EXPECT_EQ(t.m_icon->sprite(), on ? look.iconOn : look.iconOff) << look.label;
        EXPECT_EQ(t.m_text->text(), look.label);
        EXPECT_EQ(t.m_text->color(), on ? t.OnColor() : t.OffColor()) << look.label;
        // A failed ASSERT here leaves just this helper, not the calling test; it guards the
        // dereference in the next line.
        ASSERT_NE(t.m_state, nullptr) << look.label;
        EXPECT_EQ(t.m_state->text(), on ? "ON" : "OFF") << look.label;
    }

    // Whatever the switch drives, as it is now.
    bool Applied(SettingsType type) {
        switch (type) {
            case SettingsType::Sound:
                return SoundManager::Instance->IsSoundOn();
            case SettingsType::Music:
                return SoundManager::Instance->IsMusicOn();
            case SettingsType::Haptic:
                return DeviceHaptics::TapticOn();
        }
        return false;
    }

    // The panel gets 0.35 s of frames after Show before a test reads or clicks it.
    void Open() {
        Settings().Show();
        RunFor(0.35);
    }
};

TEST_F(SettingsTest, OnFirstLaunchEverySwitchShowsOn) {
    Build();
    Open();
    for (const Look& look : kLooks) {
        EXPECT_TRUE(SettingsUIController::GetPref(look.type)) << look.label;
        ExpectShows(look, true);
        EXPECT_TRUE(Applied(look.type)) << look.label;
    }
    EXPECT_FALSE(store().has_key("Sound")) << "nothing is stored until a click";
}

TEST_F(SettingsTest, AClickStoresAppliesAndRedrawsEachSwitch) {
    Build();
    Open();
    for (const Look& look : kLooks) {
        Click(Find(look.toggle));
        // The fallback of -1 tells a missing key from a stored 0.
        EXPECT_EQ(store().get_int(SettingsTypeKey(look.type), -1), 0) << look.label;
        EXPECT_FALSE(Applied(look.type)) << look.label;
        ExpectShows(look, false);

        Click(Find(look.toggle));
        EXPECT_EQ(store().get_int(SettingsTypeKey(look.type), -1), 1) << look.label;
        EXPECT_TRUE(Applied(look.type)) << look.label;
        ExpectShows(look, true);
    }
}

TEST_F(SettingsTest, AStoredValueOtherThanZeroOrOneReadsOffAndTheNextClickStoresOne) {
    // Stored before Build, since the sound manager reads its switches when it starts.
    store().set_int("Music", 2);
    Build();
    Open();
    ExpectShows(kLooks[1], false);
    EXPECT_FALSE(SoundManager::Instance->IsMusicOn());
    Click(Find(templates::kMusicToggle));
    // The click works from the shown state: 2 counts as off, so the click turns the switch on and
    // stores 1.
    EXPECT_EQ(store().get_int("Music", -1), 1);
    ExpectShows(kLooks[1], true);
}

TEST_F(SettingsTest, OpeningTwiceStillChangesASwitchOncePerClick) {
    Build();
    Open();
    // If Show subscribed again on each opening, one click would run twice, 1 to 0 and back to 1,
    // and the switch would seem dead.
    Open();
    for (const Look& look : kLooks) EXPECT_EQ(Toggle(look).m_button->on_click().subscriber_count(), 1u);
    Click(Find(templates::kHapticToggle));
    EXPECT_EQ(store().get_int("Haptic", -1), 0);
    EXPECT_FALSE(DeviceHaptics::TapticOn());
}

TEST_F(SettingsTest, TheCloseButtonHidesThePanel) {
    Build();
    Open();
    Open();
    EXPECT_EQ(Settings().m_closeButton->on_click().subscriber_count(), 1u);
    Click(Find(templates::kSettingsClose));
    RunFor(0.35);
    // Closing disables the canvas component; the object itself stays and can still be found.
    EXPECT_FALSE(Find(templates::kSettingsCanvas).get_component<cv::ui::Canvas>()->enabled());
}

// A switch's click belongs to its component: once that is gone, its button, still there, does
// nothing (the click would otherwise reach a freed component's action).
TEST_F(SettingsTest, AClickOnAButtonWhoseSwitchIsGoneDoesNothing) {
    Build();
    Open();
    SettingsButtonComponent& haptic = Toggle(kLooks[2]);
    // Taken while the switch still exists, since m_button cannot be read once the component is
    // freed.
    cv::ui::Button& button = *haptic.m_button;
    scene().destroy(haptic);
    Frame();  // the component is freed at the frame's end
    EXPECT_EQ(button.on_click().subscriber_count(), 0u);
    Click(Find(templates::kHapticToggle));
    // No stored key and vibration still on: the click reached neither the store nor the plugin.
    EXPECT_FALSE(store().has_key("Haptic"));
    EXPECT_TRUE(DeviceHaptics::TapticOn());
}

TEST_F(SettingsTest, TheVersionLabelReadsVAndTheVersion) {
    cv::application().version = "1.4";
    Build();
    Open();
    EXPECT_EQ(Settings().m_version->text(), "v1.4");
}

TEST_F(SettingsTest, AToggleWithoutSpritesLeavesItsImagesBlank) {
    // Cleared before Build so that no sprite list is there when the toggles are drawn. The labels
    // do not depend on it and still appear.
    SpriteSoBase::Instance = nullptr;
    Build();
    Open();
    for (const Look& look : kLooks) {
        EXPECT_EQ(Toggle(look).m_icon->sprite(), "") << look.label;
        EXPECT_EQ(Toggle(look).m_buttonImage->sprite(), "") << look.label;
        EXPECT_EQ(Toggle(look).m_text->text(), look.label);
    }
}

// Vibration off, then the game restarts on the same save file.
TEST_F(SettingsTest, VibrationSwitchedOffStaysOffAfterARestart) {
    // This test needs a store on disk that can be closed and opened again, so it takes the place
    // of the fixture's store until the end.
    const fs::path file = data_ / "prefs.sqlite3";
    auto saved = cv::Store::open(file);
    cv::Store::set_current(saved.get());
    Build();
    Open();
    Click(Find(templates::kHapticToggle));
    ASSERT_FALSE(DeviceHaptics::TapticOn());

    // The process ends: the engine, the store and the plugin's switch go.
    engine_.reset();
    // The current-store pointer does not own the store, so it is cleared before the store is
    // freed.
    cv::Store::set_current(nullptr);
    saved.reset();
    // Reset turns vibration back on, as the next line confirms, so an off state later can come
    // only from the saved file. It also clears the counts read at the end.
    DeviceHaptics::Reset();
    ASSERT_TRUE(DeviceHaptics::TapticOn());

    auto reopened = cv::Store::open(file);
    cv::Store::set_current(reopened.get());
    engine_ = std::make_unique<cv::Engine>();
    // A new engine starts without modules, so the scene's tween manager and a silent audio device
    // are added before Build.
    engine_->add_module<cv::TweenManager>();
    engine_->add_module<cv::AudioDevice>(cv::AudioDeviceOptions{cv::AudioMode::Silent});
    Build();
    EXPECT_FALSE(DeviceHaptics::TapticOn()) << "in force from the start, before the panel is opened";
    ExpectShows(kLooks[2], false);
    TapticBrask::Medium();
    EXPECT_EQ(DeviceHaptics::Requested().medium, 1);
    EXPECT_EQ(DeviceHaptics::Produced().medium, 0) << "no vibration";
    // The engine goes while the reopened store is still alive, and the fixture's store becomes
    // current again before the local one is freed on return.
    engine_.reset();
    cv::Store::set_current(store_.get());
}

}  // namespace
}  // namespace feedback_test
