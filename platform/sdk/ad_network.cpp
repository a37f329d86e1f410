/*
 * Simulates an ad network: it keeps one slot per ad format, decides whether a load is filled, and
 * raises the events a game listens to. Public calls raise no event themselves; they queue closures
 * with later(), and pump() runs those that are due on a following frame. Once initialise() has
 * been delivered, the two full-screen formats load, and they load again after a show or a failed
 * load, while banners wait for load_banner(). A show serial and a reset generation keep outdated
 * closures from acting. Each callback is written to the event log before its event is raised.
 */
#include "platform/sdk/ad_network.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/sdk/services.h"

namespace cv::sdk {

namespace {

using Ordered = nlohmann::ordered_json;

// A number member in [low, high]; anything else keeps `value` with an error line naming the member.
void read_number(const nlohmann::json& ads, const char* name, double low, double high, double& value) {
    // A missing member keeps the default silently; only a wrong one is logged.
    const auto it = ads.find(name);
    if (it == ads.end()) return;
    // The type is tested first because get<double>() throws on a value that is not a number. NaN
    // needs its own test, since it would pass both range comparisons.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < low ||
        it->get<double>() > high) {
        log::error("ads settings: \"{}\" must be a number from {} to {}; using {}", name, low, high, value);
        return;
    }
    value = it->get<double>();
}

void read_bool(const nlohmann::json& ads, const char* name, bool& value) {
    const auto it = ads.find(name);
    if (it == ads.end()) return;
    // Strict about the type: 1 or "true" is refused and the default stays.
    if (!it->is_boolean()) {
        log::error("ads settings: \"{}\" must be true or false; using {}", name, value);
        return;
    }
    value = it->get<bool>();
}

}  // namespace

// There is no default case, so compilers can warn when a new format is missing here; the last
// return catches values outside the enum.
std::string_view ad_format_label(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
    }
    return "unknown";
}

// show() writes "Failed" to the log as a literal, so a change of that spelling has to be made
// there too.
std::string_view rewarded_ad_result_name(RewardedAdResult result) {
    switch (result) {
        case RewardedAdResult::Failed:
            return "Failed";
        case RewardedAdResult::Skipped:
            return "Skipped";
        case RewardedAdResult::Finished:
            return "Finished";
    }
    return "Unknown";
}

// Starts from the defaults and reads each member by itself, so one bad value costs only that
// setting. A null block means the defaults, without an error.
AdNetworkOptions read_ad_network_options(const nlohmann::json& ads) {
    AdNetworkOptions o;
    if (ads.is_null()) return o;
    if (!ads.is_object()) {
        log::error("ads settings: the block must be an object; using the default simulation");
        return o;
    }
    read_number(ads, "fill_rate", 0.0, 1.0, o.fill_rate);
    read_number(ads, "load_delay_seconds", 0.0, 3600.0, o.load_delay_seconds);
    read_number(ads, "display_seconds", 0.0, 3600.0, o.display_seconds);
    read_number(ads, "retry_seconds", 0.0, 3600.0, o.retry_seconds);
    read_number(ads, "revenue", 0.0, 1000.0, o.revenue);
    read_bool(ads, "clicks", o.clicks);
    read_bool(ads, "initialises", o.initialises);
    if (const auto it = ads.find("rewarded_outcome"); it != ads.end()) {
        // A member that is not text ends in the same error branch as an unknown word, and the
        // default outcome stays.
        const std::string text = it->is_string() ? it->get<std::string>() : std::string();
        if (text == "finish")
            o.rewarded_outcome = RewardedOutcome::Finish;
        else if (text == "skip")
            o.rewarded_outcome = RewardedOutcome::Skip;
        else if (text == "fail")
            o.rewarded_outcome = RewardedOutcome::Fail;
        else
            log::error("ads settings: \"rewarded_outcome\" must be finish, skip or fail; using finish");
    }
    if (const auto it = ads.find("network_name"); it != ads.end()) {
        if (it->is_string())
            o.network_name = it->get<std::string>();
        else
            log::error("ads settings: \"network_name\" must be text; using \"{}\"", o.network_name);
    }
    if (const auto it = ads.find("seed"); it != ads.end()) {
        // JSON built in code from a signed integer is not stored as unsigned, hence the second
        // test. The unsigned test comes first because values above the signed 64-bit range would
        // turn negative in get<std::int64_t>(). Fractions such as 5.0 are refused.
        if (it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0)) {
            o.seed = it->get<std::uint64_t>();
        } else {
            log::error("ads settings: \"seed\" must be a whole number of 0 or more; using {}", o.seed);
        }
    }
    return o;
}

// --- calls ---------------------------------------------------------------------------------------

void AdNetwork::initialise(std::string_view sdk_key, const std::vector<std::string>& rewarded_units,
                           const std::vector<std::string>& banner_units,
                           const std::vector<std::string>& interstitial_units, bool debug) {
    // The flag holds until reset(), so changed settings or units have no effect in between.
    if (initialise_called_) {
        log::warn("ad network: initialise called again; ignored");
        return;
    }
    initialise_called_ = true;
    // Replaces all options, so values set on them before this call are lost when there is a
    // settings block. The random generator is seeded afterwards because the seed is one of them.
    if (settings_block_) options = read_ad_network_options(*settings_block_);
    random_.seed(options.seed);
    has_key_ = !sdk_key.empty();
    const auto assign = [](Slot& s, const std::vector<std::string>& units) {
        // Only the first unit of each list is used; the others merely count in the log. A format
        // without one stays unconfigured, and load() then does nothing for it.
        s.configured = !units.empty() && !units.front().empty();
        s.unit = s.configured ? units.front() : std::string();
    };
    assign(interstitial_, interstitial_units);
    assign(rewarded_, rewarded_units);
    assign(banner_, banner_units);
    write("call", "initialise",
          Ordered{{"sdk_key_set", has_key_},
                  {"rewarded_units", rewarded_units.size()},
                  {"banner_units", banner_units.size()},
                  {"interstitial_units", interstitial_units.size()},
                  {"debug", debug}});
    // A build without the key (development, tests) simply runs without ads.
    if (!has_key_) log::warn("ad network: no ad SDK key in the build settings; ads stay off");
    // initialised_ then stays false: nothing loads, is_ready() is false, and show() answers with
    // NOT_INITIALISED.
    if (!options.initialises || !has_key_) return;
    later(0.0, [this] {
        // Set before the event is raised, so a listener can already call load_banner() from it.
        initialised_ = true;
        write("callback", "initialised");
        on_initialised.raise();
        load(AdFormat::Interstitial, 0.0);
        load(AdFormat::Rewarded, 0.0);
    });
}

// Does not look at showing_: an ad can be ready while another is on screen, and show() then still
// fails.
bool AdNetwork::is_ready(AdFormat format) const {
    return initialised_ && slot(format).loaded;
}

void AdNetwork::show(AdFormat format, std::string_view placement) {
    write("call", "show", Ordered{{"format", ad_format_label(format)}});
    // The placement is copied into the AdInfo, and the closures capture that by value, so the
    // caller's string need not outlive this call.
    const AdInfo ad = info(format, placement);
    if (!is_ready(format) || showing_) {
        // An ad already on screen is reported as NOT_READY too; the slot asked for keeps its
        // loaded ad.
        const AdError error{initialised_ ? NOT_READY : NOT_INITIALISED,
                            initialised_ ? "no ad is ready" : "the network is not initialised"};
        later(0.0, [this, ad, error] {
            write("callback", "display_failed",
                  Ordered{{"format", ad_format_label(ad.format)}, {"code", error.code}});
            on_display_failed.raise(ad, error);
            // A rewarded request also gets a result when it cannot start, so a game waiting for
            // one is not left hanging.
            if (ad.format == AdFormat::Rewarded) {
                write("callback", "rewarded_result", Ordered{{"result", "Failed"}});
                on_rewarded_result.raise(RewardedAdResult::Failed);
            }
        });
        return;
    }
    // The ad is spent at the call, not when it is displayed, so a second show() before the next
    // pump fails.
    slot(format).loaded = false;
    showing_ = true;
    // Identifies this show. The closures that end it compare their copy with the current serial
    // and do nothing once it has moved on.
    const std::uint64_t serial = ++show_serial_;
    // Displayed, revenue and the optional click arrive in one pump, in that order. The display
    // time is counted from here, not from the call: delivered at 10 s with 5 display seconds, the
    // show's end is due at 15 s.
    later(0.0, [this, ad, serial] {
        write("callback", "displayed", Ordered{{"format", ad_format_label(ad.format)}});
        on_displayed.raise(ad);
        write("callback", "revenue_paid",
              Ordered{{"format", ad_format_label(ad.format)},
                      {"revenue", ad.revenue},
                      {"network", ad.network_name}});
        on_revenue_paid.raise(ad);
        if (options.clicks) {
            write("callback", "clicked", Ordered{{"format", ad_format_label(ad.format)}});
            on_clicked.raise(ad);
        }
        // A rewarded video that fails does so once it has started playing.
        if (ad.format == AdFormat::Rewarded && options.rewarded_outcome == RewardedOutcome::Fail) {
            later(options.display_seconds, [this, ad, serial] {
                if (serial != show_serial_ || !showing_) return;  // closed early
                // Cleared before the events below, so a listener can show another loaded ad from
                // within them.
                showing_ = false;
                const AdError error{-1, "the video could not be played"};
                write("callback", "display_failed",
                      Ordered{{"format", ad_format_label(ad.format)}, {"code", error.code}});
                on_display_failed.raise(ad, error);
                write("callback", "rewarded_result", Ordered{{"result", "Failed"}});
                on_rewarded_result.raise(RewardedAdResult::Failed);
                // The broken video still closes, so the game gets its screen (and sound) back.
                write("callback", "hidden", Ordered{{"format", ad_format_label(ad.format)}});
                on_hidden.raise(ad);
                load(ad.format, 0.0);
            });
            return;
        }
        later(options.display_seconds, [this, ad, serial] {
            if (serial == show_serial_ && showing_) finish_show(ad);
        });
    });
    // Kept for close_full_screen(), which is not told which ad is open.
    current_show_ = ad;
}

void AdNetwork::close_full_screen() {
    if (!showing_) return;
    write("call", "close", Ordered{{"format", ad_format_label(current_show_.format)}});
    const AdInfo ad = current_show_;
    // Closing twice before the next pump raises the serial twice, so only the second closure
    // finishes the show and its events come once.
    const std::uint64_t serial = ++show_serial_;  // the show's own end is void now
    later(0.0, [this, ad, serial] {
        if (serial == show_serial_ && showing_) finish_show(ad, true);
    });
}

// A click counts if the banner was visible at the call, even when it is hidden before delivery.
void AdNetwork::click_banner() {
    if (!banner_visible_) return;
    const AdInfo ad = info(AdFormat::Banner, {});
    later(0.0, [this, ad] {
        write("callback", "clicked", Ordered{{"format", ad_format_label(ad.format)}});
        on_clicked.raise(ad);
    });
}

// Ends a show in a fixed order: the reward if earned, the result, hidden, then the next load.
// `skipped` is true when close_full_screen() cut the show short, and no reward is given then,
// whatever the configured outcome.
void AdNetwork::finish_show(const AdInfo& ad, bool skipped) {
    showing_ = false;
    if (ad.format == AdFormat::Rewarded) {
        if (!skipped && options.rewarded_outcome == RewardedOutcome::Finish) {
            const AdReward reward;
            write("callback", "rewarded",
                  Ordered{{"format", "rewarded"}, {"label", reward.label}, {"amount", reward.amount}});
            on_rewarded.raise(ad, reward);
        }
        // Anything but an uncut show with the Finish outcome counts as Skipped, including a show
        // set to Fail that was closed before it failed.
        const RewardedAdResult result = !skipped && options.rewarded_outcome == RewardedOutcome::Finish
                                            ? RewardedAdResult::Finished
                                            : RewardedAdResult::Skipped;
        write("callback", "rewarded_result", Ordered{{"result", rewarded_ad_result_name(result)}});
        on_rewarded_result.raise(result);
    }
    write("callback", "hidden", Ordered{{"format", ad_format_label(ad.format)}});
    on_hidden.raise(ad);
    // Comes after the hidden event, so a listener that calls show() for the same format from that
    // event finds no ad ready.
    load(ad.format, 0.0);
}

void AdNetwork::load_banner() {
    write("call", "load", Ordered{{"format", "banner"}});
    if (!initialised_) {
        later(0.0, [this] {
            const AdError error{NOT_INITIALISED, "the network is not initialised"};
            write("callback", "load_failed", Ordered{{"format", "banner"}, {"code", error.code}});
            on_load_failed.raise(AdFormat::Banner, error);
        });
        return;
    }
    // When the banner is already loaded or loading, or has no unit, load() returns and no callback
    // follows.
    load(AdFormat::Banner, 0.0);
}

void AdNetwork::show_banner() {
    write("call", "show", Ordered{{"format", "banner"}});
    // Unlike show(), a banner that is not ready or already visible raises no failure event.
    if (!is_ready(AdFormat::Banner) || banner_visible_) return;
    banner_visible_ = true;
    const AdInfo ad = info(AdFormat::Banner, {});
    later(0.0, [this, ad] {
        // A banner hidden again by the time of the pump reports neither a display nor revenue.
        if (!banner_visible_) return;
        write("callback", "displayed", Ordered{{"format", "banner"}});
        on_displayed.raise(ad);
        write("callback", "revenue_paid",
              Ordered{{"format", "banner"}, {"revenue", ad.revenue}, {"network", ad.network_name}});
        on_revenue_paid.raise(ad);
    });
}

// The slot stays loaded, so show_banner() can bring the banner back without another load.
void AdNetwork::hide_banner() {
    write("call", "hide", Ordered{{"format", "banner"}});
    banner_visible_ = false;
}

// --- loading and delivery ------------------------------------------------------------------------

void AdNetwork::load(AdFormat format, double extra_delay) {
    Slot& s = slot(format);
    // Allows one request per slot at a time, and none while an ad is waiting to be shown.
    if (!s.configured || s.loading || s.loaded) return;
    s.loading = true;
    // Decided at the request, not at delivery, so the random draws follow the order of the
    // requests and a seed gives the same fills for the same calls.
    const bool filled = fills();
    later(options.load_delay_seconds + extra_delay, [this, format, filled] {
        Slot& target = slot(format);
        // Cleared before the events, otherwise a listener's load_banner() or the retry below would
        // be turned away by the check at the top.
        target.loading = false;
        if (filled) {
            target.loaded = true;
            write("callback", "loaded", Ordered{{"format", ad_format_label(format)}});
            on_loaded.raise(info(format, {}));
            return;
        }
        const AdError error{NO_FILL, "no fill"};
        write("callback", "load_failed", Ordered{{"format", ad_format_label(format)}, {"code", error.code}});
        on_load_failed.raise(format, error);
        // The wrapper keeps full-screen units loaded on its own; banners wait for the game.
        if (format != AdFormat::Banner) load(format, options.retry_seconds);
    });
}

bool AdNetwork::fills() {
    // Rates of 0 and 1 draw no random number and so leave the sequence untouched. At 0.25, a draw
    // of 0.2 is filled and one of 0.3 is not.
    if (options.fill_rate >= 1.0) return true;
    if (options.fill_rate <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < options.fill_rate;
}

// Stamps the closure with the current pump count. pump() asks for a higher one, so even a delay of
// 0 waits for the next pump and never runs inside the call that queued it.
void AdNetwork::later(double delay, std::function<void()> deliver) {
    pending_.push_back(Pending{pumps_, now_ + delay, std::move(deliver)});
}

void AdNetwork::pump(double unscaled_dt) {
    ++pumps_;
    now_ += unscaled_dt;
    // Take out what is due first: callbacks may ask for more, which wait for the next pump.
    due_.clear();
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The small tolerance absorbs rounding in the summed frame times, so a callback due at 5.0
        // is not held back a frame by a clock of 4.9999999999. The scan keeps the order of
        // queueing.
        if (it->after_pump < pumps_ && it->due <= now_ + 1e-9) {
            due_.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // reset() empties pending_ but not due_, so the loop compares generations to stop delivering
    // what was queued before the reset.
    const std::uint64_t generation = generation_;
    for (Pending& p : due_) {
        if (generation != generation_) break;  // reset by a callback
        p.deliver();
    }
    due_.clear();
}

// Returns to the state before initialise(), which may then be called again, and drops the
// listeners, so they have to subscribe anew. The clock, pump count and show serial run on.
void AdNetwork::reset() {
    ++generation_;
    options = AdNetworkOptions{};
    random_.seed(options.seed);
    interstitial_ = rewarded_ = banner_ = Slot{};
    pending_.clear();
    initialise_called_ = initialised_ = has_key_ = showing_ = banner_visible_ = false;
    current_show_ = AdInfo{};
    on_initialised.clear();
    on_loaded.clear();
    on_load_failed.clear();
    on_displayed.clear();
    on_display_failed.clear();
    on_clicked.clear();
    on_hidden.clear();
    on_revenue_paid.clear();
    on_rewarded.clear();
    on_rewarded_result.clear();
}

// The revenue comes straight from the options and is the same for each format.
AdInfo AdNetwork::info(AdFormat format, std::string_view placement) const {
    return AdInfo{format, slot(format).unit, options.network_name, std::string(placement), options.revenue};
}

AdNetwork::Slot& AdNetwork::slot(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return rewarded_;
        case AdFormat::Banner:
            return banner_;
        case AdFormat::Interstitial:
            // Interstitial shares the final return with values outside the enum, so a slot is
            // always returned.
            break;
    }
    return interstitial_;
}

const AdNetwork::Slot& AdNetwork::slot(AdFormat format) const {
    // The other overload only picks a member and changes nothing, and its reference goes out as
    // const here.
    return const_cast<AdNetwork*>(this)->slot(format);
}

void AdNetwork::write(std::string_view kind, std::string_view name, nlohmann::ordered_json parameters) {
    log_->append(SERVICE, kind, name, std::nullopt, parameters);
}

AdNetwork& ad_network() {
    // Built at the first call, so services() must be usable by then. It receives the address of
    // the ads settings, not a copy, and the block is read in initialise().
    static AdNetwork network(services().event_log, &services().settings.ads);
    return network;
}

void AdNetworkModule::after_update(float /*dt*/, float unscaled_dt) {
    // Uses the unscaled time, so ads still load and end while the game's own time is slowed or
    // stopped.
    ad_network().pump(unscaled_dt);
}

}  // namespace cv::sdk
