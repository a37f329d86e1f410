/*
 * Works out which key a build reads for one remote tuning value and what it gets there. The
 * arguments are checked first, then the name is looked up, a service is filled from the optional
 * JSON file, and the value is read by one of two routes: straight from the service under a fixed
 * key, or through RemoteConfigUtility under a key it builds. Both routes end in a text, printed
 * below the key. Bad input returns before anything is written to out, and notes go to err, so out
 * carries only the answer.
 */
#include "app/remote_config_command.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <optional>
#include <ostream>

#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "platform/core/application.h"
#include "platform/core/printable.h"
#include "platform/sdk/remote_config_service.h"

namespace cv::app {
namespace {

constexpr int BAD_INPUT = 2;
// How much of a word given on the command line an error line shows: enough to spot the typo.
constexpr std::size_t SHOWN_BYTES = 64;
// A note may quote a remote value; it stays one readable line.
constexpr std::size_t NOTE_BYTES = 240;

// Changes ASCII letters only, whatever the locale; other bytes, underscores and digits included,
// pass through.
std::string to_upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// Exact lower-case words only. Integer and FloatTruncated can't be asked for on the command line;
// they come from the key tables.
std::optional<RemoteReadAs> parse_read_as(std::string_view text) {
    if (text == "text") return RemoteReadAs::Text;
    if (text == "bool") return RemoteReadAs::Bool;
    if (text == "float") return RemoteReadAs::Float;
    return std::nullopt;
}

// Converting a float outside int's range is undefined, so both ends are clamped first. The negated
// tests also catch NaN, which gives INT_MIN. INT_MAX as a float rounds up to 2147483648, so
// anything below it fits. 2.9 becomes 2 and -2.9 becomes -2.
int truncated(float value) {
    if (!(value > static_cast<float>(INT_MIN))) return INT_MIN;
    if (!(value < static_cast<float>(INT_MAX))) return INT_MAX;
    return static_cast<int>(std::trunc(value));
}

// The tables hold defaults as text. One that doesn't parse counts as false here, and as 0 in the
// next two functions.
bool default_bool(std::string_view text) {
    return sdk::parse_remote_bool(text).value_or(false);
}
float default_float(std::string_view text) {
    return sdk::parse_remote_float(text).value_or(0.0f);
}
int default_int(std::string_view text) {
    return sdk::parse_remote_int(text).value_or(0);
}

// Whether the service holds a value at `key` that reads as `as` (else the default applies).
bool readable(const sdk::RemoteConfigService& service, const std::string& key, RemoteReadAs as) {
    if (!service.contains(key)) return false;
    switch (as) {
        case RemoteReadAs::Bool:
            return service.get_bool(key, false).ok();
        case RemoteReadAs::Float:
        case RemoteReadAs::FloatTruncated:
            return service.get_float(key, 0).ok();
        case RemoteReadAs::Integer:
            return service.get_int(key, 0).ok();
        default:
            return true;
    }
}

// A key read straight from the service, as the services that use literal keys read it.
std::string read_literal(const sdk::RemoteConfigService& service, const std::string& key, RemoteReadAs as,
                         std::string_view defaultText, std::ostream& err) {
    // Written to err, so a value that can't be read still leaves two lines on out.
    const auto note = [&](const std::string& why) {
        err << "note: " << printable(why, NOTE_BYTES) << "; the game uses its default\n";
    };
    switch (as) {
        case RemoteReadAs::Bool: {
            const bool fallback = default_bool(defaultText);
            const auto value = service.get_bool(key, fallback);
            if (!value) note(value.error());
            return fmt::format("{}", value.value_or(fallback));
        }
        case RemoteReadAs::Float:
        case RemoteReadAs::FloatTruncated: {
            const float fallback = default_float(defaultText);
            const auto value = service.get_float(key, fallback);
            if (!value) note(value.error());
            const float read = value.value_or(fallback);
            // The same float read serves both cases; a value of 3.7 prints as 3 when the row asks
            // for truncation.
            return as == RemoteReadAs::Float ? fmt::format("{}", read) : fmt::format("{}", truncated(read));
        }
        case RemoteReadAs::Integer: {
            const int fallback = default_int(defaultText);
            const auto value = service.get_int(key, fallback);
            if (!value) note(value.error());
            return fmt::format("{}", value.value_or(fallback));
        }
        default:
            return service.get_text(key, defaultText);
    }
}

// Passes the row's own Key, not the resolved one, because the utility applies versioning itself
// from the flag. Kinds without a case here are read as text.
std::string read_member(RemoteConfigUtility& utility, const RemoteKeyInfo& row, RemoteReadAs as,
                        bool versioned) {
    switch (as) {
        case RemoteReadAs::Bool:
            return fmt::format("{}",
                               utility.GetRemoteBoolWithKey(row.Key, default_bool(row.Default), versioned));
        case RemoteReadAs::Float:
            return fmt::format("{}",
                               utility.GetRemoteFloatWithKey(row.Key, default_float(row.Default), versioned));
        case RemoteReadAs::FloatTruncated:
            return fmt::format("{}", truncated(utility.GetRemoteFloatWithKey(
                                         row.Key, default_float(row.Default), versioned)));
        default:
            return utility.GetRemoteWithKey(row.Key, row.Default, versioned);
    }
}

}  // namespace

int run_remote_config_get(const RemoteConfigGetOptions& options, std::ostream& out, std::ostream& err) {
    // --- check the arguments ---
    const auto platform = parse_platform(options.platform);
    if (!platform) {
        err << "remote-config get: unknown platform '" << printable(options.platform, SHOWN_BYTES)
            << "' (use android, ios or editor)\n";
        return BAD_INPUT;
    }
    if (options.app_version.empty()) {
        err << "remote-config get: --app-version must not be empty\n";
        return BAD_INPUT;
    }
    std::optional<RemoteReadAs> readAs;
    if (!options.read_as.empty()) {
        readAs = parse_read_as(options.read_as);
        if (!readAs) {
            err << "remote-config get: unknown --as '" << printable(options.read_as, SHOWN_BYTES)
                << "' (use text, bool or float)\n";
            return BAD_INPUT;
        }
    }
    // The name is tried as typed among the members, then among the literal keys, and only then in
    // upper case as a member. So match_length finds MATCH_LENGTH, while enable_ads matches its
    // literal key first. Past the check below, exactly one of the two pointers is set.
    const RemoteKeyInfo* member = FindRemoteKey(options.member);
    const RemoteLiteralKeyInfo* literal = member ? nullptr : FindRemoteLiteralKey(options.member);
    if (!member && !literal) member = FindRemoteKey(to_upper(options.member));
    if (!member && !literal) {
        err << "remote-config get: unknown member '" << printable(options.member, SHOWN_BYTES)
            << "' (give a RemoteKey member such as MATCH_LENGTH, or a literal key such as enable_ads)\n";
        return BAD_INPUT;
    }

    // --- the service and the build being asked about ---
    sdk::RemoteConfigService service;
    if (!options.remote_config_file.empty()) {
        auto loaded = sdk::RemoteConfigService::load(options.remote_config_file);
        if (!loaded) {
            err << "remote-config get: " << printable(loaded.error()) << "\n";
            return BAD_INPUT;
        }
        service = std::move(loaded).value();
    }
    // Built after the file is loaded, so the utility is given the filled service.
    const ApplicationInfo application{options.app_version, *platform};
    RemoteConfigUtility utility(service, application);

    // --- resolve and read ---
    std::string key;
    std::string value;
    bool fromAuthoredDefault = false;
    // literal must be tested first: when it is set, member is null. On this route the key is the
    // name itself, so --unversioned changes nothing.
    if (literal || member->IsReadByMemberName) {
        key = std::string(literal ? literal->Key : member->Name);
        const RemoteReadAs as = readAs.value_or(literal ? literal->ReadAs : member->ReadAs);
        value = read_literal(service, key, as, literal ? literal->Default : member->Default, err);
    } else {
        // --unversioned can drop the version from a versioned row but never adds one to a row
        // without it.
        const bool versioned = member->IsVersioned && !options.unversioned;
        const RemoteReadAs as = readAs.value_or(member->ReadAs);
        key = utility.GetOrvellKey(member->Key, versioned);
        value = read_member(utility, *member, as, versioned);
        // Checked with the same key and kind as the read above, so the default's note replaces the
        // value only when the service has nothing usable there.
        fromAuthoredDefault = member->IsDefaultAuthored && !readable(service, key, as);
        if (fromAuthoredDefault) value = fmt::format("(default: {})", member->DefaultNote);
    }

    // Two lines whatever the texts hold: a newline or an escape sequence in a remote value (or in
    // the version the key is built from) is printed escaped, never acted on by the terminal.
    out << printable(key) << '\n' << printable(value) << '\n';
    return 0;
}

}  // namespace cv::app
