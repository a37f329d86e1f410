// The remote upgrade lists: any bytes published as a track's remote text give that track a list
// it can serve from (at least one level, no negative price, stamina yields finite and above 0),
// either the remote one or the built-in one; a remote list that was taken writes back to a text
// that reads to the same list. The same bytes read as an upgrade spreadsheet never fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/progression/UpgradeConfigSo.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/json/record.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"

namespace {

template <typename T>
void CheckServable(const std::vector<Product<T>>& products) {
    if (products.empty()) std::abort();
    for (const Product<T>& p : products) {
        if (p.price < 0) std::abort();
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(p.yield) || p.yield <= 0) std::abort();
        }
    }
}

template <typename T>
void CheckTrack(const std::vector<Product<T>>& chosen, const std::vector<Product<T>>& builtIn) {
    CheckServable(chosen);
    if (chosen == builtIn) return;
    auto again = cv::json::parse_record<UpgradeJson<T>>(UpgradeJsonText(chosen));
    if (!again || again->data != chosen) std::abort();
}

const UpgradeConfigSo& Config() {
    static const UpgradeConfigSo config = [] {
        UpgradeConfigSo c;
        c.Stamina = {{0, 50.0f}, {160, 50.7f}};
        c.Income = {{0, 10}, {85, 11}};
        c.Accuracy = {{0, 49}, {175, 50}};
        return c;
    }();
    return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<cv::Store> store = [] {
        cv::log::set_console_level(cv::log::Level::Error);
        auto s = cv::Store::open_in_memory();
        cv::Store::set_current(s.get());
        return s;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RemoteConfigUtility& remote = RemoteConfigUtility::GetInstance();
    auto& service = cv::sdk::services().remote_config;
    for (const RemoteKey key :
         {RemoteKey::STAMINA_UPGRADE, RemoteKey::INCOME_UPGRADE, RemoteKey::ACCURACY_UPGRADE}) {
        service.clear();
        service.set(remote.GetOrvellKey(key, true), text);
        const UpgradeConfigSo& config = Config();
        CheckTrack(config.GetStamina(), config.Stamina);
        CheckTrack(config.GetIncome(), config.Income);
        CheckTrack(config.GetAccuracy(), config.Accuracy);
    }
    static_cast<void>(UpgradeConfigSo::GetProductList<int>(text));
    static_cast<void>(UpgradeConfigSo::GetProductList<float>(text));
    return 0;
}
