#pragma once
// `courtvale remote-config get MEMBER`: what a given app version on a given platform reads for a
// remote tuning value. Prints the resolved key on one line and the value on the next, control
// characters in either escaped (a newline as \n, ESC as \x1b), so the two lines stay two lines.
//
// MEMBER is a RemoteKey member (MATCH_LENGTH; its lower-case key text match_length also works) or
// one of the literal keys that services read directly (enable_ads). The value is read the way the
// game reads it, with the catalogue's default and versioning; `--as` and `--unversioned` change
// that. Members that nothing reads are read as unversioned text. A member read as a float
// truncated to an integer prints the integer the game uses, unless `--as float` asks for the float.
#include <iosfwd>
#include <string>

namespace cv::app {

struct RemoteConfigGetOptions {
    std::string member;
    bool unversioned = false;
    std::string read_as;             // "text", "bool" or "float"; empty: as the game reads it
    std::string remote_config_file;  // empty: no file, an empty service
    std::string app_version = "1.0";
    std::string platform = "android";  // android, ios or editor
};

// 0 after printing the two lines; 2 with a message on `err` for an unknown member, a bad --as,
// --platform or --app-version, or a remote configuration file that cannot be used.
[[nodiscard]] int run_remote_config_get(const RemoteConfigGetOptions& options, std::ostream& out,
                                        std::ostream& err);

}  // namespace cv::app
