#pragma once
// The ad-mediation service stand-in (service "ads" in events.jsonl): a simulated network with
// interstitial, rewarded and banner formats.
//
// How it behaves comes from the build settings' `ads` block, read when initialise() is called
// (a bad member gets an error line naming it and keeps its default):
//
//     "ads": {"fill_rate": 1.0,              // 0..1; between the ends a seeded random decides
//             "rewarded_outcome": "finish",  // finish | skip | fail
//             "load_delay_seconds": 0.0,     // from a load request to loaded / load failed
//             "display_seconds": 0.0,        // a full-screen ad stays up this long, then hides
//             "retry_seconds": 10.0,         // a failed full-screen load tries again after this
//             "revenue": 0.002,              // USD per impression
//             "network_name": "Simulated",
//             "clicks": false,               // each impression is also clicked
//             "initialises": true,
//             "seed": 1}
//
// Like the mediation wrapper the game was written against, the network loads the interstitial and
// rewarded units itself once initialised, and again after each one is hidden or failed; banners
// load when asked. Readiness is "a loaded ad is waiting".
//
// Every callback is delivered on the main thread in a later frame, from AdNetworkModule's pump
// (unscaled time, so a paused game still sees its ads end). A callback never arrives during the
// call that caused it.
//
// Event log lines: calls are kind "call" (name "initialise", "load", "show", "hide"), callbacks
// kind "callback" (name "initialised", "loaded", "load_failed", "displayed", "display_failed",
// "clicked", "hidden", "revenue_paid", "rewarded", "rewarded_result"). Parameters name the format
// ("interstitial", "rewarded", "banner") and never the SDK key or an ad unit id; readiness
// questions are not calls and write nothing. The ad closes itself after display_seconds, or earlier
// when the person closes it (close_full_screen, from the window's placeholder); headless nobody
// closes it.
#include <cstdint>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/sdk/event_log.h"

namespace cv::sdk {

enum class AdFormat { Interstitial, Rewarded, Banner };
// "interstitial", "rewarded", "banner": the label written instead of an ad unit id.
std::string_view ad_format_label(AdFormat format);

// The network's verdict on a rewarded video.
enum class RewardedAdResult : std::int32_t { Failed = 0, Skipped = 1, Finished = 2 };
std::string_view rewarded_ad_result_name(RewardedAdResult result);

enum class RewardedOutcome { Finish, Skip, Fail };

struct AdNetworkOptions {
    double fill_rate = 1.0;
    RewardedOutcome rewarded_outcome = RewardedOutcome::Finish;
    double load_delay_seconds = 0.0;
    double display_seconds = 0.0;
    double retry_seconds = 10.0;
    double revenue = 0.002;
    std::string network_name = "Simulated";
    bool clicks = false;
    bool initialises = true;
    std::uint64_t seed = 1;
};

// The options of an `ads` block; every bad member is an error line naming it, keeping the default.
AdNetworkOptions read_ad_network_options(const nlohmann::json& ads);

// What the network tells about one ad (the real service's ad info).
struct AdInfo {
    AdFormat format = AdFormat::Interstitial;
    std::string ad_unit_id;  // the id as configured; impression reports name the unit by it
    std::string network_name;
    std::string placement;
    double revenue = 0.0;  // USD
};

struct AdReward {
    std::string label = "reward";
    int amount = 1;
};

struct AdError {
    int code = 0;
    std::string message;
};

class AdNetwork {
public:
    static constexpr std::string_view SERVICE = "ads";
    static constexpr int NO_FILL = 204;
    static constexpr int NOT_READY = -24;
    static constexpr int NOT_INITIALISED = -5;

    explicit AdNetwork(EventLog& log, const nlohmann::json* settings_block = nullptr)
        : log_(&log), settings_block_(settings_block) {}

    AdNetworkOptions options;

    // Reads the options from the settings block (when there is one), then, `initialises`
    // permitting, reports itself initialised a frame later and starts loading the full-screen
    // units. A second call is ignored with a warning.
    void initialise(std::string_view sdk_key, const std::vector<std::string>& rewarded_units,
                    const std::vector<std::string>& banner_units,
                    const std::vector<std::string>& interstitial_units, bool debug);
    bool is_initialised() const { return initialised_; }
    // Whether a key was given (the key itself is kept nowhere).
    bool has_sdk_key() const { return has_key_; }

    bool is_interstitial_ready() const { return is_ready(AdFormat::Interstitial); }
    void show_interstitial(std::string_view placement = {}) { show(AdFormat::Interstitial, placement); }
    bool is_rewarded_ready() const { return is_ready(AdFormat::Rewarded); }
    void show_rewarded(std::string_view placement = {}) { show(AdFormat::Rewarded, placement); }

    void load_banner();
    void show_banner();
    void hide_banner();
    bool is_ready_banner() const { return is_ready(AdFormat::Banner); }
    bool banner_visible() const { return banner_visible_; }
    // Whether a full-screen ad is up right now.
    bool showing() const { return showing_; }
    // The person closes the full-screen ad before its time is up: an interstitial is hidden, a
    // rewarded video counts as skipped (no reward). Nothing happens when no ad is up.
    void close_full_screen();
    // The person taps the visible banner: a "clicked" callback. Ignored while no banner shows.
    void click_banner();

    // Delivers the callbacks that are due; called once per frame by AdNetworkModule.
    void pump(double unscaled_dt);
    // Callbacks waiting for a later frame.
    std::size_t pending() const { return pending_.size(); }

    Event<> on_initialised;
    Event<const AdInfo&> on_loaded;
    Event<AdFormat, const AdError&> on_load_failed;
    Event<const AdInfo&> on_displayed;
    Event<const AdInfo&, const AdError&> on_display_failed;
    Event<const AdInfo&> on_clicked;
    Event<const AdInfo&> on_hidden;
    Event<const AdInfo&> on_revenue_paid;
    Event<const AdInfo&, const AdReward&> on_rewarded;
    // The end of every rewarded show: finished (rewarded), skipped (closed early) or failed.
    Event<RewardedAdResult> on_rewarded_result;

    // Not initialised, nothing loaded or pending, default options, no subscribers.
    void reset();

private:
    struct Slot {
        std::string unit;  // first configured unit of the format
        bool configured = false;
        bool loaded = false;
        bool loading = false;
    };
    struct Pending {
        std::uint64_t after_pump = 0;  // delivered by a later pump than this one
        double due = 0.0;
        std::function<void()> deliver;
    };

    bool is_ready(AdFormat format) const;
    void show(AdFormat format, std::string_view placement);
    void load(AdFormat format, double extra_delay);
    void later(double delay, std::function<void()> deliver);
    bool fills();
    AdInfo info(AdFormat format, std::string_view placement) const;
    Slot& slot(AdFormat format);
    const Slot& slot(AdFormat format) const;
    void write(std::string_view kind, std::string_view name,
               nlohmann::ordered_json parameters = nlohmann::ordered_json::object());
    // The end of a show; `skipped` when the person closed it early.
    void finish_show(const AdInfo& ad, bool skipped = false);

    EventLog* log_;
    const nlohmann::json* settings_block_;
    std::mt19937_64 random_{1};
    Slot interstitial_, rewarded_, banner_;
    std::deque<Pending> pending_;
    std::vector<Pending> due_;  // reused by pump
    std::uint64_t pumps_ = 0;
    double now_ = 0.0;
    std::uint64_t generation_ = 0;  // callbacks of an earlier life are dropped after reset
    bool initialise_called_ = false;
    bool initialised_ = false;
    bool has_key_ = false;
    bool showing_ = false;
    std::uint64_t show_serial_ = 0;  // the show the pending end callbacks belong to
    AdInfo current_show_;
    bool banner_visible_ = false;
};

// The process-wide network over services()'s event log and the build settings' `ads` block.
AdNetwork& ad_network();

// Delivers ad_network()'s callbacks each frame, after the tweens of the normal update:
//     engine.add_module<cv::sdk::AdNetworkModule>();
class AdNetworkModule : public EngineModule {
public:
    void after_update(float dt, float unscaled_dt) override;
};

}  // namespace cv::sdk
