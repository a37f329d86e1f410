// The ads block of the build settings, read as the ad network reads it at initialise(): any bytes
// give options within their ranges; a member that is present and wrong is one error line and
// keeps its default, a member that is right is taken as written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/build_settings.h"

namespace {

struct Expected {
    int errors = 0;
    cv::sdk::AdNetworkOptions options;
};

void Number(const nlohmann::json& ads, const char* name, double high, double& value, int& errors) {
    const auto it = ads.find(name);
    if (it == ads.end()) return;
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0.0 &&
        it->get<double>() <= high) {
        value = it->get<double>();
    } else {
        ++errors;
    }
}

void Flag(const nlohmann::json& ads, const char* name, bool& value, int& errors) {
    const auto it = ads.find(name);
    if (it == ads.end()) return;
    if (it->is_boolean()) {
        value = it->get<bool>();
    } else {
        ++errors;
    }
}

// What the block says, worked out member by member.
Expected Expect(const nlohmann::json& ads) {
    Expected e;
    if (ads.is_null()) return e;
    if (!ads.is_object()) return {1, {}};
    cv::sdk::AdNetworkOptions& o = e.options;
    Number(ads, "fill_rate", 1.0, o.fill_rate, e.errors);
    Number(ads, "load_delay_seconds", 3600.0, o.load_delay_seconds, e.errors);
    Number(ads, "display_seconds", 3600.0, o.display_seconds, e.errors);
    Number(ads, "retry_seconds", 3600.0, o.retry_seconds, e.errors);
    Number(ads, "revenue", 1000.0, o.revenue, e.errors);
    Flag(ads, "clicks", o.clicks, e.errors);
    Flag(ads, "initialises", o.initialises, e.errors);
    if (const auto it = ads.find("rewarded_outcome"); it != ads.end()) {
        const std::string text = it->is_string() ? it->get<std::string>() : "";
        if (text == "skip") {
            o.rewarded_outcome = cv::sdk::RewardedOutcome::Skip;
        } else if (text == "fail") {
            o.rewarded_outcome = cv::sdk::RewardedOutcome::Fail;
        } else if (text != "finish") {
            ++e.errors;
        }
    }
    if (const auto it = ads.find("network_name"); it != ads.end()) {
        if (it->is_string()) {
            o.network_name = it->get<std::string>();
        } else {
            ++e.errors;
        }
    }
    if (const auto it = ads.find("seed"); it != ads.end()) {
        if (it->is_number_unsigned()) {
            o.seed = it->get<std::uint64_t>();
        } else if (it->is_number_integer() && it->get<std::int64_t>() >= 0) {
            o.seed = static_cast<std::uint64_t>(it->get<std::int64_t>());
        } else {
            ++e.errors;
        }
    }
    return e;
}

void Check(const nlohmann::json& ads) {
    const Expected expected = Expect(ads);
    const std::int64_t before = cv::log::error_count();
    const cv::sdk::AdNetworkOptions o = cv::sdk::read_ad_network_options(ads);
    if (cv::log::error_count() - before != expected.errors) std::abort();
    const cv::sdk::AdNetworkOptions& want = expected.options;
    if (o.fill_rate != want.fill_rate || o.load_delay_seconds != want.load_delay_seconds ||
        o.display_seconds != want.display_seconds || o.retry_seconds != want.retry_seconds ||
        o.revenue != want.revenue || o.clicks != want.clicks || o.initialises != want.initialises ||
        o.rewarded_outcome != want.rewarded_outcome || o.network_name != want.network_name ||
        o.seed != want.seed) {
        std::abort();
    }
    if (!(o.fill_rate >= 0.0 && o.fill_rate <= 1.0) || !(o.revenue >= 0.0 && o.revenue <= 1000.0))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        // Every bad member is an error line; the console would spend the run printing them.
        cv::log::set_console_level(cv::log::Level::Error);
        return true;
    }();
    static_cast<void>(quiet);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The block alone, as JSON of any kind.
    const nlohmann::json block = nlohmann::json::parse(text, nullptr, false);
    if (!block.is_discarded()) Check(block);

    // The same bytes as the block of a settings file, the way the game gets it.
    const auto settings = cv::sdk::parse_build_settings("{\"ads\": " + std::string(text) + "}");
    if (settings) Check(settings->ads);
    return 0;
}
