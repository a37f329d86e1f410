// The remote configuration file: any bytes load or are refused, and every key of a loaded file
// reads back through each typed accessor without a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sdk/remote_config_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto service = cv::sdk::RemoteConfigService::from_json_text(text);
    if (!service) {
        if (service.error().empty()) std::abort();
        return 0;
    }
    const auto& keys = service->keys();
    if (!std::is_sorted(keys.begin(), keys.end())) std::abort();
    for (const auto& key : keys) {
        if (!service->contains(key)) std::abort();
        (void)service->get_text(key, "");
        (void)service->get_bool(key, false);
        (void)service->get_float(key, 0.0f);
        (void)service->get_int(key, 0);
    }
    return 0;
}
