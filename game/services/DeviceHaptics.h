#pragma once
// The device haptics plugin: light, medium and heavy impacts and the success pattern, behind the
// plugin's own global switch (the user's vibration setting). Phones only: on the development
// editor platform nothing is produced.
//
// Stand-in for the phone's vibrator: every produced impact is one line of the services' event log
// (service "haptics", kind "impact" with name "light" / "medium" / "heavy", or kind "pattern" with
// name "success"), and counted, so runs and tests can see what the user would have felt. Requests
// that the switch or the platform silence are counted apart.
#include <cstdint>
#include <string_view>

// How many of each feedback.
struct HapticCounts {
    int light = 0;
    int medium = 0;
    int heavy = 0;
    int success = 0;
    [[nodiscard]] int Total() const { return light + medium + heavy + success; }
    bool operator==(const HapticCounts&) const = default;
};

class DeviceHaptics {
public:
    static constexpr std::string_view SERVICE = "haptics";

    enum class Feedback : std::uint8_t { Light, Medium, Heavy, Success };

    using Counts = HapticCounts;

    static void LightImpact() { Play(Feedback::Light); }
    static void MediumImpact() { Play(Feedback::Medium); }
    static void HeavyImpact() { Play(Feedback::Heavy); }
    static void Success() { Play(Feedback::Success); }
    static void Play(Feedback feedback);

    // The plugin's global switch (`tapticOn`); on until the settings say otherwise.
    [[nodiscard]] static bool TapticOn() { return _tapticOn; }
    static void SetTapticOn(bool on) { _tapticOn = on; }

    // What reached the plugin, and what it produced.
    [[nodiscard]] static const Counts& Requested() { return _requested; }
    [[nodiscard]] static const Counts& Produced() { return _produced; }
    // Switch on and counts at zero (a new run, tests).
    static void Reset();

    [[nodiscard]] static std::string_view FeedbackName(Feedback feedback);

private:
    static void Count(Counts& counts, Feedback feedback);

    inline static bool _tapticOn = true;
    inline static Counts _requested;
    inline static Counts _produced;
};
