/*
 * Forwards taps to DeviceHaptics while the static switch is on, and separately builds JSON
 * requests for a desktop haptics engine on this machine. RegisterEvents and SendEvent both go
 * through SendRequest, which obtains the address if none is kept, checks it, and schedules the
 * post as a delayed call. The address, counter and guard flag are static, so all callers share one
 * client. A request passes the loopback check when the address is read and again before it is
 * built, and the request itself carries the same restriction.
 */
#include "game/services/TapticBrask.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

#include "game/services/DeviceHaptics.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/json/record.h"
#include "platform/net/http.h"
#include "platform/net/url.h"
#include "platform/tween/tweens.h"

namespace {

constexpr std::string_view LOG_ORIGIN = "[HAPTICS]";

// The three registrations exactly as the desktop engine was first sent them (the first one has no
// space after "type":).
constexpr const char* BIND_LIGHT =
    R"({"game": "BRASK","event": "LIGHT","min_value": 0,"max_value": 100,"icon_id": 1,"handlers": [{"device-type": "mouse","zone": "one","mode": "vibrate","pattern": [{"type":"ti_predefined_softbump_30"}]}]})";
constexpr const char* BIND_MEDIUM =
    R"({"game": "BRASK","event": "MEDIUM","min_value": 0,"max_value": 100,"icon_id": 1,"handlers": [{"device-type": "mouse","zone": "one","mode": "vibrate","pattern": [{"type": "ti_predefined_mediumclick1_100"}]}]})";
constexpr const char* BIND_HEAVY =
    R"({"game": "BRASK","event": "HEAVY","min_value": 0,"max_value": 100,"icon_id": 1,"handlers": [{"device-type": "mouse","zone": "one","mode": "vibrate","pattern": [{"type": "ti_predefined_strongclick_100"}]}]})";

// Text for inside a JSON string: the event name comes from code, but must never end the string.
std::string JsonInner(std::string_view text) {
    // The replace handler substitutes invalid UTF-8 where the default handler would throw.
    const std::string quoted =
        nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // dump puts quotes around the text, so there are always two characters to strip: A"B becomes
    // "A\"B" and leaves A\"B, and empty text leaves an empty string.
    return quoted.substr(1, quoted.size() - 2);
}

}  // namespace

void TapticBrask::ConfigData::read(cv::json::Reader& r) {
    r.member("address", address);
}

void TapticBrask::Light() {
    if (_enabled) DeviceHaptics::LightImpact();
}

void TapticBrask::Medium() {
    if (_enabled) DeviceHaptics::MediumImpact();
}

void TapticBrask::Heavy() {
    if (_enabled) DeviceHaptics::HeavyImpact();
}

cv::Routine TapticBrask::DoubleTap(float delay, TapType type) {
    // Stays null for a value outside the three cases, which ends the routine before any tap or
    // wait.
    void (*tap)() = nullptr;
    switch (type) {
        case TapType::Light:
            tap = &Light;
            break;
        case TapType::Medium:
            tap = &Medium;
            break;
        case TapType::Heavy:
            tap = &Heavy;
            break;
    }
    if (!tap) co_return;
    tap();
    co_await cv::WaitForSeconds{delay};
    // The tap function reads the switch again, so turning haptics off during the wait silences
    // this second tap.
    tap();
}

std::filesystem::path TapticBrask::ConfigPath() {
    if (!_configPath.empty()) return _configPath;
#ifdef _WIN32
    if (cv::application().is_editor()) {
        const char* programData = std::getenv("PROGRAMDATA");
        // Joined as strings because ConfigPathWindows starts with a slash: the path operator /
        // would treat it as rooted and drop the ProgramData folder. The fallback also keeps a null
        // getenv result out of std::string.
        return std::filesystem::path(std::string(programData ? programData : "C:/ProgramData") +
                                     ConfigPathWindows);
    }
#endif
    return ConfigPathMacOs;
}

bool TapticBrask::IsLoopbackAddress(std::string_view address) {
    if (address.empty() || address.find_first_of("/?#@") != std::string_view::npos) return false;
    return cv::is_loopback_host(address);
}

cv::Result<std::string> TapticBrask::ReadConfigAddress() {
    const std::filesystem::path path = ConfigPath();
    // A failed load returns from here and leaves the address already kept untouched.
    const auto record = CV_TRY(cv::json::load_record<ConfigData>(path));
    const std::string& address = record.address;
    if (!IsLoopbackAddress(address)) {
        // Forgetting the old address makes the next SendRequest read the file again.
        _address.clear();
        cv::log::error(
            "{} the desktop haptics address in {} is not a loopback host:port (127.0.0.0/8, [::1] or localhost); no request will be sent to it",
            LOG_ORIGIN, path.string());
        return cv::Error{"the desktop haptics address is not a loopback address"};
    }
    _address = address;
    return _address;
}

// The first call raises the guard flag; the other two still pass because SendRequest exempts
// BIND_ENDPOINT.
void TapticBrask::RegisterEvents() {
    SendRequest(BIND_LIGHT, BIND_ENDPOINT);
    SendRequest(BIND_MEDIUM, BIND_ENDPOINT);
    SendRequest(BIND_HEAVY, BIND_ENDPOINT);
}

void TapticBrask::SendEvent(std::string_view type) {
    if (!_initialized) cv::log::info("Initializing the mouse server...");
    // Counted before sending, so a dropped event still uses up a number. After a reset the first
    // event carries 1.
    ++_internalCounter;
    std::string upper(type);
    // toupper is undefined for negative values, which a plain char can hold; hence the cast to
    // unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    SendRequest(fmt::format("{{\"game\": \"{0}\",\"event\": \"{1}\",\"data\": {{\"value\":{2}}}}}", GameKey,
                            JsonInner(upper), _internalCounter),
                EVENT_ENDPOINT);
}

void TapticBrask::SendRequest(std::string data, std::string endpoint) {
    // Tested first, so a held-back event costs no file read and logs nothing.
    if (_protectMouseAtAllCosts && endpoint != BIND_ENDPOINT) return;
    if (_address.empty()) {
        auto read = ReadConfigAddress();
        if (!read) {
            cv::log::error("{} no desktop haptics address ({}); the {} request is dropped", LOG_ORIGIN,
                           read.error(), endpoint);
            return;
        }
    }
    // Checked again here: the address may have been set some other way since it was read.
    if (!IsLoopbackAddress(_address)) {
        cv::log::error("{} refusing to send the {} request to an address that is not loopback", LOG_ORIGIN,
                       endpoint);
        return;
    }
    if (!cv::Engine::exists()) {
        cv::log::error("{} no engine to send the {} request with; dropped", LOG_ORIGIN, endpoint);
        return;
    }
    cv::WebRequest request =
        cv::WebRequest::post("http://" + _address + cv::url_path({endpoint}), std::move(data));
    request.headers.push_back({"Content-Type", "application/json"});
    request.require_loopback = true;
    request.follow_redirects = false;

    // Raised only after the last early return. The delayed call is what lowers it, so raising it
    // without scheduling that call would block later events until ResetDesktopClient.
    _protectMouseAtAllCosts = true;
    cv::tween::delayed_call(
        REQUEST_GUARD_SECONDS,
        [request = std::move(request)]() mutable {
            // Lowered before the checks below, so a missing engine or Http module cannot leave
            // events blocked.
            _protectMouseAtAllCosts = false;
            // The engine may have gone during the delay, so the earlier check does not cover this
            // moment.
            if (!cv::Engine::exists()) return;
            cv::Http* http = cv::Engine::current().module<cv::Http>();
            if (!http) {
                cv::log::error("{} the engine has no Http module; the desktop haptics request is dropped",
                               LOG_ORIGIN);
                return;
            }
            static_cast<void>(http->send(std::move(request)));
        },
        true);
}

// Leaves the tap switch alone; ResetStatics restores that as well.
void TapticBrask::ResetDesktopClient() {
    _internalCounter = 0;
    _initialized = false;
    _protectMouseAtAllCosts = false;
    _address.clear();
    _configPath.clear();
}

void TapticBrask::ResetStatics() {
    ResetDesktopClient();
    _enabled = true;
}
