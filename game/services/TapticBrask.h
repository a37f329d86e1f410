#pragma once
// TapticBrask: the game's haptics facade. Game code asks for a light, medium or heavy tap; the
// facade hands it to the device haptics plugin, whose global switch carries the user's vibration
// setting.
//
// It also holds a client for a desktop peripheral haptics engine (SteelSeries Engine 3, which
// drives vibrating mice) over that engine's local HTTP server. Nothing in the game calls it. The
// engine writes its address into a properties file; the client sends only to a loopback address
// (127.0.0.0/8, ::1 or localhost) and refuses anything else with an error line, so a tampered
// file cannot make the game post to another machine.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/result.h"
#include "platform/core/routine.h"
#include "platform/json/forward.h"

class TapticBrask : public cv::Component {
public:
    enum class TapType { Light = 0, Medium = 1, Heavy = 2 };

    static constexpr const char* ConfigPathWindows = "/SteelSeries/SteelSeries Engine 3/coreProps.json";
    static constexpr const char* ConfigPathMacOs =
        "/Library/Application Support/SteelSeries Engine 3/coreProps.json";
    static constexpr const char* LightKey = "ti_predefined_softbump_30";
    static constexpr const char* MediumKey = "ti_predefined_mediumclick1_100";
    static constexpr const char* HeavyKey = "ti_predefined_strongclick_100";
    static constexpr const char* GameKey = "BRASK";
    static constexpr bool EnableDebugLogs = false;

    static constexpr const char* BIND_ENDPOINT = "bind_game_event";
    static constexpr const char* EVENT_ENDPOINT = "game_event";
    // How long a sent event holds back the next ones (seconds, real time).
    static constexpr float REQUEST_GUARD_SECONDS = 0.02f;

    // The desktop engine's properties file, as far as the client reads it.
    struct ConfigData {
        std::string address;
        void read(cv::json::Reader& r);
    };

    static void Light();
    static void Medium();
    static void Heavy();
    // A tap, `delay` seconds of game time, the same tap again; nothing for another type. Start it
    // on a component: component.start_routine(TapticBrask::DoubleTap(0.1f, TapType::Heavy)).
    static cv::Routine DoubleTap(float delay, TapType type);

    [[nodiscard]] static bool IsEnabled() { return _enabled; }
    static void SetEnabled(bool value) { _enabled = value; }
    static void Initialize() {}

    // --- Desktop engine client.
    // Reads the engine's properties file and keeps its address. Fails when the file is missing or
    // unreadable, and refuses (with an error line) an address that is not loopback host:port.
    [[nodiscard]] static cv::Result<std::string> ReadConfigAddress();
    // Binds the LIGHT, MEDIUM and HEAVY events of the game; never held back by a waiting event.
    static void RegisterEvents();
    // Sends one game event, `type` upper-cased, with the running event counter as its value.
    static void SendEvent(std::string_view type);
    // Posts `data` to the engine's /endpoint 0.02 s from now; an event asked for while another
    // waits is dropped. The response is ignored.
    static void SendRequest(std::string data, std::string endpoint);

    // Where the properties file is read from: the engine's own place unless set (a desktop
    // edition, tests); an empty path puts the default back.
    static void SetConfigPath(std::filesystem::path path) { _configPath = std::move(path); }
    [[nodiscard]] static std::filesystem::path ConfigPath();
    [[nodiscard]] static const std::string& Address() { return _address; }
    [[nodiscard]] static int InternalCounter() { return _internalCounter; }
    [[nodiscard]] static bool IsProtectingMouse() { return _protectMouseAtAllCosts; }
    // The client as at start-up (tests).
    static void ResetDesktopClient();
    // The facade and the client as at start-up: the desktop client reset and the facade enabled.
    static void ResetStatics();

    // host:port on this machine, nothing more (no path, query, user or fragment).
    [[nodiscard]] static bool IsLoopbackAddress(std::string_view address);

private:
    inline static int _internalCounter = 0;
    inline static bool _initialized = false;
    inline static bool _protectMouseAtAllCosts = false;
    inline static std::string _address;
    inline static bool _enabled = true;
    inline static std::filesystem::path _configPath;
};
