// The desktop haptics engine's properties file (coreProps.json), read from any bytes: the client
// keeps an address only when it is a plain loopback host:port, and a refused file leaves it with
// no address at all, so nothing can be sent from a tampered file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/temp_folder.h"
#include "game/services/TapticBrask.h"
#include "platform/net/url.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path file = FuzzTempFolder("haptics") / "coreProps.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) std::abort();
    }

    TapticBrask::ResetDesktopClient();
    TapticBrask::SetConfigPath(file);
    const cv::Result<std::string> address = TapticBrask::ReadConfigAddress();
    if (!address) {
        if (!TapticBrask::Address().empty() || address.error().empty()) std::abort();
        return 0;
    }
    const std::string& kept = *address;
    if (kept != TapticBrask::Address() || !TapticBrask::IsLoopbackAddress(kept)) std::abort();
    // Only host[:port]: what the client puts after "http://" must not change the host.
    if (kept.find_first_of("/?#@\\") != std::string::npos) std::abort();
    if (!cv::is_loopback_host("http://" + kept + "/game_event")) std::abort();
    return 0;
}
