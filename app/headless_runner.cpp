/*
 * Runs one whole game from options to exit code and writes what came of it as JSON. RunGame checks
 * the inputs, loads the content, opens the store, builds the engine, steps it through a driver or
 * a fixed-step loop, and then collects the report and stats. Order carries much of the meaning:
 * the engine lives in an inner block, inside the lifetime of the content and the store, and global
 * state is reset before and after so that runs in one process don't mix. The helpers above it only
 * read the game's state and turn it into JSON.
 */
#include "app/headless_runner.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/autoplay.h"
#include "app/output_file.h"
#include "content/GameContent.h"
#include "game/game_flow/GameEngine.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/MatchManager.h"
#include "game/game_flow/State.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/OpponentTeamManager.h"
#include "game/league/ScrollerController.h"
#include "game/league/TeamSelectionManager.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/progression/PlayerCategory.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "platform/input/pointer_input.h"
#include "platform/input/scripted_pointer_source.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/ui/layout.h"

namespace {

// Holds a copy of the state's name, so an entry does not depend on the state object.
struct StateChange {
    double t;
    std::string state;
};

// Times in the report: game time is a sum of frame steps, so round away the float noise.
double Tidy(double seconds) {
    // Rounds to the microsecond: 0.30000000000000004 becomes 0.3.
    return std::round(seconds * 1e6) / 1e6;
}

// The user's place in the league: rank, category, team, offers so far, and the next opponent
// (its team, its place in that team, and whether it is already beaten).
nlohmann::ordered_json LeagueReport(const cv::Scene& scene) {
    const cv::Store& store = cv::Store::current();
    const auto* board = scene.find_first<ScrollerController>();
    const int rows = board ? board->GetNumberOfCells() : 0;
    nlohmann::ordered_json league;
    league["rank"] = store.get_int(ScrollerController::PlayerLastIndexPref, rows);
    // Null rather than a number when the scene has no board, so a reader can tell that from a real
    // category.
    league["category"] =
        board ? nlohmann::ordered_json(ToInt(board->GetPlayerCategory())) : nlohmann::ordered_json();
    league["team"] = TeamSelectionManager::GetTeamId();
    league["offer_counter"] = store.get_int(TeamSelectionManager::TransferOfferCounterPrefKey, 0);
    const auto* teams = scene.find_first<OpponentTeamManager>();
    if (!teams) {
        // The key is written even without a team manager, so the report keeps the same shape.
        league["opponent"] = nullptr;
        return league;
    }
    const OpponentTeam& team = teams->GetCurrentOpponentTeam();
    const Opponent& opponent = teams->GetCurrentOpponent();
    // Stays -1 when the opponent's id is not among the team's players.
    int index = -1;
    for (std::size_t i = 0; i < team.players.size(); ++i) {
        if (team.players[i].id == opponent.id) index = static_cast<int>(i);
    }
    league["opponent"] = {
        {"team", team.teamId}, {"index", index}, {"id", opponent.id}, {"defeated", opponent.defeated()}};
    return league;
}

// Every key of the save and its value, in the store's order. Appended in place: an ordered object
// looks a key up by walking its members, so setting each key by name would cost the square of the
// key count (300,000 keys: over a minute). A key can come twice only from a hand-edited file (a
// blob beside the text of the same bytes); it keeps its first place and takes the later value.
nlohmann::ordered_json StoreReport(const std::vector<cv::Store::Entry>& entries) {
    nlohmann::ordered_json store = nlohmann::ordered_json::object();
    auto& members = store.get_ref<nlohmann::ordered_json::object_t&>();
    members.reserve(entries.size());
    // The views point at the keys inside entries, which the caller keeps alive for the whole call,
    // so no key is copied just for the lookup.
    std::unordered_set<std::string_view> seen;
    seen.reserve(entries.size());
    for (const cv::Store::Entry& e : entries) {
        // For keys a, b, a the first two are appended and the third goes to the slower lookup by
        // name, which replaces the value of a in its first place.
        if (seen.insert(e.key).second) {
            members.emplace_back(e.key, e.value);
        } else {
            store[e.key] = e.value;
        }
    }
    return store;
}

nlohmann::ordered_json Report(cv::Engine& engine, double endTime, std::uint64_t frames,
                              const std::vector<StateChange>& changes) {
    nlohmann::ordered_json r;
    r["time"] = Tidy(endTime);
    r["frames"] = frames;
    // The machine or its state may be missing at the end of a run; the report then shows null.
    State* current = StateMachine::Instance ? StateMachine::Instance->CurrentState() : nullptr;
    r["state"] = current ? nlohmann::ordered_json(current->Name()) : nlohmann::ordered_json();
    // states refers into r, whose members sit in a vector, so the list is filled before the next
    // key is added to r and may move it.
    auto& states = r["states"] = nlohmann::ordered_json::array();
    for (const StateChange& c : changes) states.push_back({{"t", Tidy(c.t)}, {"state", c.state}});
    r["level"] = GameManager::Instance ? GameManager::Instance->GetLevel() : 0;
    r["store"] = StoreReport(cv::Store::current().entries());
    // Every stat of each player, and the fraction of stamina left.
    const auto player = [](const Player* p) {
        // A player without stats is reported as null, and one without an exhaust component as
        // having full stamina.
        const PlayerStats* stats = p ? p->PlayerStats() : nullptr;
        if (!stats) return nlohmann::ordered_json();
        const auto* exhaust = p->get_component<PlayerExhaustController>();
        return nlohmann::ordered_json{{"PlayerName", stats->PlayerName},
                                      {"PlayerCategory", stats->PlayerCategory},
                                      {"Stamina", stats->Stamina},
                                      {"ShootAccuracy", stats->ShootAccuracy},
                                      {"InComePerShoot", stats->InComePerShoot},
                                      {"PointPerShoot", stats->PointPerShoot},
                                      {"MatchPoint", stats->MatchPoint},
                                      {"ShootCount", stats->ShootCount},
                                      {"ShootDuration", stats->ShootDuration()},
                                      {"stamina_left", exhaust ? exhaust->GetClampedStamina() : 1.0f}};
    };
    const StateMachine* machine = StateMachine::Instance;
    r["players"] = {{"user", player(machine ? machine->UserPlayer : nullptr)},
                    {"opponent", player(machine ? machine->OpponentPlayer : nullptr)}};
    r["match_clock"] = MatchManager::Instance
                           ? nlohmann::ordered_json(MatchManager::Instance->RealMatchTimer())
                           : nlohmann::ordered_json();
    r["league"] = LeagueReport(engine.scene());
    // Counts errors since RunGame reset the counter, after the content was loaded.
    r["errors"] = cv::log::error_count();
    return r;
}

long PeakResidentKilobytes() {
    // Linux gives this figure in kilobytes. It is the peak of the whole process, so earlier runs
    // in the same process count too.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Text from the save, remote configuration or settings may hold bytes that are not UTF-8 (a file
// edited by another tool): they are written as U+FFFD rather than ending the run.
std::string JsonText(const nlohmann::ordered_json& json) {
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// `what` names the file for the message: "the report".
bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string_view what,
               std::ostream& err) {
    // Reports the failure and returns false instead of stopping, so the caller can still write its
    // other output.
    const cv::Status written = WriteWholeFile(path, text);
    if (!written) {
        err << "courtvale: " << what << " was not written: " << written.error() << "\n";
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset. With neither variable, the folder is
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "courtvale";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "courtvale";
    return std::filesystem::path(".courtvale");
}

cv::Result<std::uint64_t> FixedStepFrameCount(double seconds, double frameDt) {
    // Frames at 0, dt, 2 dt, ... that start before the end.
    const double count = std::ceil(seconds / frameDt - 1e-6);
    // Written as a negated comparison so that a NaN count is refused too. Checking before the cast
    // matters, because converting a double too large for the integer type is undefined.
    if (!(count <= static_cast<double>(MAX_FIXED_STEP_FRAMES))) {
        return cv::Error{
            fmt::format("--frame-dt {} for --seconds {} would be {:.3g} frames, over the {} a run may have",
                        frameDt, seconds, count, MAX_FIXED_STEP_FRAMES)};
    }
    return count > 0.0 ? static_cast<std::uint64_t>(count) : 0;
}

// A null driver selects the fixed-step loop with silent audio.
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
    return RunGame(options, nullptr, out, err);
}

// Returns 2 for bad options, input files or data folder, 1 for bad content or output that could
// not be written, and 0 otherwise. The early returns come before the store is opened, so they have
// nothing to close.
int RunGame(const RunOptions& options, FrameDriver* driver, std::ostream& out, std::ostream& err) {
    const auto wallStart = std::chrono::steady_clock::now();

    // Everything that comes from outside is checked before the run starts.
    std::optional<cv::InputScript> script;
    if (options.input) {
        auto parsed = cv::InputScript::load(*options.input);
        if (!parsed) {
            err << "courtvale: " << parsed.error() << "\n";
            return 2;
        }
        script = std::move(parsed).value();
    }
    cv::sdk::Services& services = cv::sdk::services();
    // Must come before the settings and remote configuration are loaded, or it would wipe them.
    services.reset();
    ResetGameStatics();
    if (options.settings) {
        auto settings = cv::sdk::load_build_settings(*options.settings);
        if (!settings) {
            err << "courtvale: " << settings.error() << "\n";
            return 2;
        }
        services.settings = std::move(settings).value();
    }
    // Applied after the settings file, which replaces the whole settings object. The option can
    // switch recording on but not off.
    if (options.recordHaptics) services.settings.record_haptics = true;
    if (options.remoteConfig) {
        auto remote = cv::sdk::RemoteConfigService::load(*options.remoteConfig);
        if (!remote) {
            err << "courtvale: " << remote.error() << "\n";
            return 2;
        }
        services.remote_config = std::move(remote).value();
    }
    // Checked before the frame count is worked out, which divides by this value.
    if (!std::isfinite(options.frameDt) || options.frameDt <= 0.0 || options.frameDt > 1.0) {
        err << "courtvale: --frame-dt must be a number of seconds above 0 and at most 1\n";
        return 2;
    }
    if (!std::isfinite(options.seconds) || options.seconds < 0.0 || options.seconds > 1e7) {
        err << "courtvale: --seconds must be a number of seconds from 0 to 10000000\n";
        return 2;
    }
    // Stays 0 under a driver, which returns its own count after the run.
    std::uint64_t frames = 0;
    if (!driver) {
        const auto count = FixedStepFrameCount(options.seconds, options.frameDt);
        if (!count) {
            err << "courtvale: " << count.error() << "\n";
            return 2;
        }
        frames = *count;
    }
    // The negated range also refuses NaN, for which both comparisons are false.
    if (!(options.autoplaySkill >= 0.0 && options.autoplaySkill <= 1.0)) {
        err << "courtvale: --autoplay-skill must be a number from 0 to 1\n";
        return 2;
    }

    cv::ApplicationInfo& app = cv::application();
    // An explicit option wins over the settings, so this has to follow their loading.
    app.version = options.appVersion.value_or(services.settings.app_version);
    app.platform = options.platform.value_or(services.settings.platform);

    std::error_code ec;
    // The save and the event log both go into this folder, so it has to exist before either is
    // opened.
    ec = cv::files::create_private_folders(options.dataDir);
    if (ec) {
        err << "courtvale: cannot create the data folder " << options.dataDir.string() << ": " << ec.message()
            << "\n";
        return 2;
    }

    // Declared outside the engine's block so that the content outlives the engine whose scene was
    // made from it.
    auto content = LoadGameContent();
    if (!content) {
        err << "courtvale: bad game content: " << content.error() << "\n";
        return 1;
    }

    cv::log::set_console_level(cv::log::Level::Warning);
    cv::log::reset_error_count();
    std::unique_ptr<cv::Store> store = cv::Store::open(options.dataDir / "prefs.sqlite3");
    // The global holds a plain pointer while this function keeps ownership. It is set before the
    // engine and scene are made, so game code finds a store from the start.
    cv::Store::set_current(store.get());

    int status = 0;
    {
        // The engine is destroyed at the end of this block, while the store is still open and
        // current.
        const std::unique_ptr<cv::Engine> made =
            MakeGameEngine({.seed = options.seed,
                            .audio_mode = driver ? driver->audio_mode() : cv::AudioMode::Silent,
                            .http = true,
                            .ad_network = true});
        cv::Engine& engine = *made;
        services.event_log.open(options.dataDir);
        services.event_log.set_clock([&engine] { return Tidy(engine.clock().time); });

        auto& pointer = *engine.module<cv::PointerInput>();
        if (script) {
            auto& source = pointer.emplace_source<cv::ScriptedPointerSource>(std::move(*script));
            source.set_element_resolver(cv::ui::element_resolver(engine.scene()));
            source.set_pause_switch([](bool on) {
                // The script may ask for a pause before the game manager exists; the request is
                // then dropped.
                if (GameManager::Instance) GameManager::Instance->PauseGame(on);
            });
        }

        AutoplayBot* bot = nullptr;
        if (options.autoplay) {
            bot = &pointer.emplace_source<AutoplayBot>(
                engine.scene(), AutoplayOptions{.skill = options.autoplaySkill, .seed = options.seed});
        }

        std::vector<StateChange> changes;
        // Subscribed before the scene is made, so states entered while it starts up are recorded
        // as well. A null state is kept as an empty name.
        cv::ScopedSubscription stateSub = StateMachine::OnStateChanged.listen([&](State* s) {
            changes.push_back({cv::Time::time(), s ? s->Name() : std::string()});
        });

        if (driver) driver->before_scene(engine);
        engine.scene().instantiate((*content)->gameScene);

        if (driver) {
            frames = driver->run(engine);
        } else {
            for (std::uint64_t k = 0; k < frames; ++k) engine.frame(options.frameDt);
        }
        const double endTime = engine.time_after_last_frame();
        // Closes the list before it is reported, so nothing that happens later can append to it.
        stateSub.reset();

        // The report reads the whole save: built only when someone reads it.
        const bool printReport = !options.report && !options.headless && !driver;
        if (options.report || printReport) {
            auto report = Report(engine, endTime, frames, changes);
            if (bot) report["autoplay"] = bot->Summary();
            if (options.report) {
                // A failed write only changes the exit code; the stats below are still written.
                if (!WriteFile(*options.report, JsonText(report), "the report", err)) status = 1;
            } else if (!(out << JsonText(report) << std::flush)) {
                err << "courtvale: the report could not be printed\n";
                status = 1;
            }
        }

        if (options.stats) {
            // Measured from the top of the function, so it includes loading and the report written
            // just before. 600 simulated seconds in 12 wall seconds give a rate of 50.
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            nlohmann::ordered_json stats;
            stats["wall_seconds"] = wall;
            stats["frames"] = frames;
            stats["simulated_seconds"] = Tidy(endTime);
            stats["simulated_seconds_per_wall_second"] = wall > 0 ? endTime / wall : 0.0;
            stats["frames_per_wall_second"] = wall > 0 ? static_cast<double>(frames) / wall : 0.0;
            // Where the frames' time went: physics includes the fixed updates and step routines.
            const cv::Engine::PhaseTimes& phases = engine.total_times();
            stats["physics_seconds"] = phases.physics;
            stats["physics_share"] = wall > 0 ? phases.physics / wall : 0.0;
            stats["update_seconds"] = phases.update;
            stats["peak_resident_megabytes"] = static_cast<double>(PeakResidentKilobytes()) / 1024.0;
            if (!WriteFile(*options.stats, JsonText(stats), "the stats", err)) status = 1;
        }
    }
    // The clock read the engine that is gone now, and the log belongs to this run's data folder.
    services.event_log.set_clock(nullptr);
    services.event_log.close();
    // What the run left in the game's statics points into its engine and content.
    ResetGameStatics();
    // Only the global pointer is cleared here. The local owner still holds the store, so it can be
    // flushed before it is destroyed on return.
    cv::Store::set_current(nullptr);
    store->flush();
    return status;
}
