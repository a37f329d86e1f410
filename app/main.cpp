// Courtvale: the game's entry point.
//
//   courtvale [--headless] [options]       the game (headless: a fixed span of game time)
//   courtvale remote-config get MEMBER      what a build reads for a remote tuning value
//
// Set-up: parse the command line. Run: the window runner, or the headless one. Exit status:
// 0 on a finished run, 2 on bad arguments or input, 1 on a fault.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/remote_config_command.h"
#include "app/window_runner.h"
#include "platform/core/printable.h"
#include "platform/sdk/build_settings.h"

namespace {

// A flag given with an empty word is a mistake (an unset shell variable), never "use the default".
const CLI::Validator NOT_EMPTY(
    [](const std::string& text) { return text.empty() ? std::string("must not be empty") : std::string(); },
    "", "NOT_EMPTY");

}  // namespace

// Declares the options bound to locals, parses once, then copies into RunOptions what was given.
// CLI11 keeps references to the bound variables and writes to them during parse, so they must all
// outlive it. Control leaves through run_remote_config_get, RunHeadless or RunWindowed, whose
// return value becomes the exit status; a mistake found here returns 2 before any of them starts.
int main(int argc, char** argv) {
    CLI::App cli{"Courtvale: a basketball game for one finger."};
    // Zero or one subcommand: a bare courtvale is valid and starts the game.
    cli.require_subcommand(0, 1);

    // RunOptions starts with headless true, while the command line defaults to a window. The
    // separate local starts false and overwrites the field before a runner is called.
    RunOptions run;
    bool headless = false;
    // An empty string here can't tell an absent option from a given one, so the code after the
    // parse asks cli.count before using most of these.
    std::string dataDir;
    std::string remoteConfig, settings, input, report, stats, appVersion, platform;
    // Numbers are read as words and checked below: CLI11 takes "-1" as a seed and "nan" as a skill.
    std::string seed, frameDt, runSeconds, autoplaySkill;
    bool autoplay = false;
    // The text is put together before anything is parsed, so it can only show the version a
    // default BuildSettings holds. That is why it mentions the two options that change it.
    cli.set_version_flag("--version", "courtvale, app version " + cv::sdk::BuildSettings{}.app_version +
                                          " unless --app-version or --settings say otherwise");
    cli.add_flag("--headless", headless,
                 "Run without a window, for a fixed span of game time (--seconds, default 10)");
    cli.add_option(
           "--data-dir", dataDir,
           "Folder of the save file and the event log (default $XDG_DATA_HOME/courtvale, the real save)")
        ->check(NOT_EMPTY)
        ->type_name("DIR");
    cli.add_option("--remote-config", remoteConfig, "A JSON object of remote configuration values")
        ->check(NOT_EMPTY)
        ->type_name("FILE");
    cli.add_option("--settings", settings, "JSON build settings (app version, platform, ad keys)")
        ->check(NOT_EMPTY)
        ->type_name("FILE");
    cli.add_option("--app-version", appVersion, "Application version text (default 1.0)")->check(NOT_EMPTY);
    cli.add_option("--platform", platform, "android, ios or editor (default android)")->check(NOT_EMPTY);
    cli.add_option("--seed", seed, "Seed of the random source, 0 to 2^64-1 (default 1)")->type_name("N");
    cli.add_option(
           "--frame-dt", frameDt,
           "Game seconds per frame, headless or in a window (default 1/60 headless, the wall clock in a "
           "window)")
        ->type_name("SECONDS");
    cli.add_option(
           "--seconds", runSeconds,
           "End the run after this much game time (default 10 headless; in a window, when it is closed)")
        ->type_name("SECONDS");
    cli.add_option("--input", input, "An input script to play (its format is below)")
        ->check(NOT_EMPTY)
        ->type_name("FILE");
    cli.add_option("--report", report, "Write the JSON report here at exit")
        ->check(NOT_EMPTY)
        ->type_name("FILE");
    cli.add_option("--stats", stats, "Write wall time, simulation speed and peak memory here")
        ->check(NOT_EMPTY)
        ->type_name("FILE");
    cli.add_flag("--autoplay", autoplay, "Let the bot play the game: training and matches");
    // Bound straight to the field of run, so it needs no copy after the parse; without the flag
    // the field keeps its false.
    cli.add_flag("--record-haptics", run.recordHaptics, "Write haptic impacts and patterns to events.jsonl");
    cli.add_option("--autoplay-skill", autoplaySkill, "The bot's skill, 0 to 1 (default 0.8)")
        ->type_name("NUMBER");
    // Windowed only: refused with --headless.
    const std::string WINDOW_ONLY = "Window only (refused with --headless)";
    std::vector<std::pair<std::string, std::string>> screenshots;
    std::string frameStats, windowSize;
    bool emptyWindow = false;
    // Each use takes two words and TakeAll keeps every pair: --screenshot-at 1 a.png
    // --screenshot-at 2.5 b.png gives ("1", "a.png") and ("2.5", "b.png"). The time stays text
    // until ParseScreenshotRequest reads it.
    cli.add_option("--screenshot-at", screenshots,
                   "Write the frame at that game time as a PNG (repeatable; at most --seconds)")
        ->type_size(2)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->type_name("SECONDS FILE.png")
        ->group(WINDOW_ONLY);
    cli.add_option("--frame-stats", frameStats, "Write per-frame CPU times and draw calls, and p50/p99/max")
        ->check(NOT_EMPTY)
        ->type_name("FILE")
        ->group(WINDOW_ONLY);
    cli.add_flag("--empty-window", emptyWindow, "Clear and swap only, to compare the frame figures against")
        ->group(WINDOW_ONLY);
    cli.add_option("--window-size", windowSize, "The window's size in pixels (default 540x960)")
        ->check(NOT_EMPTY)
        ->type_name("WIDTHxHEIGHT")
        ->group(WINDOW_ONLY);
    cli.footer(
        "Input scripts (--input): one event a line, TIME in game seconds, X Y in pixels of a 1080x1920 "
        "screen (scaled to the window's size in a window); # starts a comment:\n"
        "  TIME down X Y | TIME move X Y | TIME up | TIME click NAME | TIME pause on|off\n"
        "The README lists the names to click. With no display, run with --headless, or under "
        "xvfb-run -a for a window.");

    // The subcommand has its own --remote-config, --app-version and --platform, bound to
    // getOptions. The game's options of the same names fill other variables, which the get branch
    // doesn't read, so these belong after get.
    CLI::App* remote = cli.add_subcommand("remote-config", "Remote configuration tools");
    CLI::App* get = remote->add_subcommand("get", "Print the key and value a build reads for MEMBER");
    // remote-config on its own is a parse error, and so exits with 2.
    remote->require_subcommand(1);
    cv::app::RemoteConfigGetOptions getOptions;
    bool unversioned = false;
    get->add_option("MEMBER", getOptions.member, "RemoteKey member, e.g. MATCH_LENGTH")->required();
    get->add_flag("--unversioned", unversioned, "Read without the app version");
    get->add_option("--as", getOptions.read_as, "text, bool or float")->check(NOT_EMPTY);
    get->add_option("--remote-config", getOptions.remote_config_file, "A JSON object of remote values")
        ->check(NOT_EMPTY)
        ->type_name("FILE");
    get->add_option("--app-version", getOptions.app_version, "Application version text (default 1.0)")
        ->check(NOT_EMPTY);
    get->add_option("--platform", getOptions.platform, "android, ios or editor (default android)")
        ->check(NOT_EMPTY);

    // CLI11 reports help and version requests as exceptions derived from ParseError. Their
    // handlers must come before the general one, or --help would print an error and return 2
    // instead of 0.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "courtvale: " << e.what() << " (courtvale --help lists the options)\n";
        return 2;
    }

    // Tested before the game's options are looked at, so a get never reaches the checks or the
    // default data folder below.
    if (get->parsed()) {
        getOptions.unversioned = unversioned;
        return cv::app::run_remote_config_get(getOptions, std::cout, std::cerr);
    }

    // Range checks are the runners' (a run started from code gets them too); here, only the form.
    const auto number = [&](const char* flag, const std::string& text, double& into) {
        // An absent flag counts as success and leaves the target alone: without --seconds,
        // run.seconds stays 10.
        if (!cli.count(flag)) return true;
        const auto value = ParseNumberArgument(flag, text);
        if (!value) {
            std::cerr << "courtvale: " << value.error() << "\n";
            return false;
        }
        into = *value;
        return true;
    };
    // The chain stops at the first number that fails, so one message is printed even when several
    // are wrong.
    if (!number("--frame-dt", frameDt, run.frameDt) || !number("--seconds", runSeconds, run.seconds) ||
        !number("--autoplay-skill", autoplaySkill, run.autoplaySkill)) {
        return 2;
    }
    if (cli.count("--seed")) {
        const auto value = ParseWholeArgument("--seed", seed);
        if (!value) {
            std::cerr << "courtvale: " << value.error() << "\n";
            return 2;
        }
        run.seed = *value;
    }
    if (cli.count("--platform")) {
        // The field is itself optional, so an unknown word leaves it empty and the next test
        // catches that. The message shows the word through printable, limited to 64.
        run.platform = cv::parse_platform(platform);
        if (!run.platform) {
            std::cerr << "courtvale: --platform must be android, ios or editor, not '"
                      << cv::printable(platform, 64) << "'\n";
            return 2;
        }
    }
    // The optional fields are set only for options that were given. An unconditional copy would
    // engage them with an empty string, and an empty appVersion would then count as an override of
    // the settings' version.
    if (cli.count("--app-version")) run.appVersion = appVersion;
    run.dataDir = cli.count("--data-dir") ? std::filesystem::path(dataDir) : DefaultDataDir();
    if (cli.count("--remote-config")) run.remoteConfig = remoteConfig;
    if (cli.count("--settings")) run.settings = settings;
    if (cli.count("--input")) run.input = input;
    if (cli.count("--report")) run.report = report;
    if (cli.count("--stats")) run.stats = stats;
    run.autoplay = autoplay;
    run.headless = headless;
    if (headless) {
        // A window's option without a window would silently do nothing.
        for (const char* flag : {"--screenshot-at", "--frame-stats", "--empty-window", "--window-size"}) {
            if (cli.count(flag)) {
                std::cerr << "courtvale: " << flag << " needs a window; drop it or --headless\n";
                return 2;
            }
        }
        return RunHeadless(run, std::cout, std::cerr);
    }

    WindowRunOptions window;
    // The window gets these two only when they were typed. Copied unconditionally, they would
    // carry the headless defaults of 10 seconds and 1/60 into a window that should run until
    // closed, on the wall clock.
    if (cli.count("--seconds")) window.seconds = run.seconds;
    if (cli.count("--frame-dt")) window.frameDt = run.frameDt;
    // Requests are read in command-line order, and the first bad one ends the program before a
    // window is opened.
    for (const auto& [seconds, file] : screenshots) {
        auto shot = ParseScreenshotRequest(seconds, file);
        if (!shot) {
            std::cerr << "courtvale: " << shot.error() << "\n";
            return 2;
        }
        window.screenshots.push_back(std::move(shot).value());
    }
    if (cli.count("--frame-stats")) window.frameStats = frameStats;
    if (cli.count("--window-size")) {
        const auto size = ParseWindowSize(windowSize);
        if (!size) {
            std::cerr << "courtvale: " << size.error() << "\n";
            return 2;
        }
        // x is the width and y the height, so 540x960 gives 540 and 960.
        window.width = size->x;
        window.height = size->y;
    }
    window.emptyWindow = emptyWindow;
    return RunWindowed(run, window, std::cout, std::cerr);
}
