#pragma once
// The vornik command line.

#include <optional>
#include <string>

namespace desktop {

struct Options {
    bool headless = false;
    std::string assetsDir;
    std::string dataDir;
    std::string configUrl;
    std::string lang;
    /// Script file, "-" for standard input, "" for none.
    std::string script;
    std::string hostLog;
    bool videoReady = true;
};

/// Exit status for a command line that cannot be used.
inline constexpr int kExitBadCommandLine = 2;

/// Parses the options, filling defaults from the environment. Returns nothing when the
/// program should exit at once (help, version, or an error), with the status in exitCode.
std::optional<Options> parseCommandLine(int argc, char** argv, int& exitCode);

/// "jp" for a Japanese locale in LANG, "en" otherwise.
std::string languageFromEnvironment();
/// $XDG_DATA_HOME/vornik/ or ~/.local/share/vornik/.
std::string defaultDataDir();

}  // namespace desktop
