#pragma once
// The three switches of the settings panel; a member's name is its store key.
#include <cstdint>
#include <string_view>

enum class SettingsType : std::int32_t { Sound = 0, Music = 1, Haptic = 2 };

// "Sound", "Music", "Haptic"; "" for a value outside the three.
[[nodiscard]] constexpr std::string_view SettingsTypeKey(SettingsType type) {
    switch (type) {
        case SettingsType::Sound:
            return "Sound";
        case SettingsType::Music:
            return "Music";
        case SettingsType::Haptic:
            return "Haptic";
    }
    return {};
}
