#pragma once
// The vornik command line: options, their defaults, and the checks that refuse an option
// that cannot be used before anything starts.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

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
    /// Whether the desktop host draws its ad boxes.
    bool adsShown = true;
    /// --start STAGE[:SECTION]: the stage to open over the title (0: none) and its section (0: the first).
    int startStage = 0;
    int startSection = 0;
    /// --fullscreen / --window WxH: how the window opens this time, over what the save
    /// remembers (unset: as it was left).
    std::optional<bool> fullscreen;
    int windowWidth = 0;
    int windowHeight = 0;
    /// --quiet and --verbose.
    engine::LogLevel logLevel = engine::LogLevel::Normal;
    /// --strict: a content document the game refuses ends the run with the checker's lines.
    bool strict = false;
    /// --document FILE: the content document is this file, instead of one under --config-url.
    std::string document;
    /// --watch: the document (a file) is read again when it is saved.
    bool watch = false;
};

/// Exit status when the game could not be started (SDL, the window's renderer).
inline constexpr int kExitStartFailed = 1;
/// Exit status for a command line or an option that cannot be used.
inline constexpr int kExitBadCommandLine = 2;

/// Parses the options, fills the defaults and checks that every option can be used.
/// Returns nothing when the program should exit at once (help, version, or a refused
/// option, reported in one line on standard error), with the status in exitCode.
std::optional<Options> parseCommandLine(int argc, char** argv, int& exitCode);

/// The language codes the assets have strings files for, sorted ("jp" for the base file).
std::vector<std::string> availableLanguages(const std::string& assetsDir);
/// The host's code for a language the player names: "ja" is Japanese, which the host calls "jp".
std::string hostLanguageCode(const std::string& code);
/// The language of LC_ALL, LC_MESSAGES or LANG (the first one set): "jp" for a Japanese
/// locale, the locale's language when it is one of the available ones, else "en".
std::string languageFromEnvironment(const std::vector<std::string>& available);
/// $XDG_DATA_HOME/vornik/ or ~/.local/share/vornik/.
std::string defaultDataDir();
/// The staged assets next to the executable: of the install prefix, else of the build tree;
/// "" when neither holds any.
std::string defaultAssetsDir();

/// Why the folder cannot hold staged assets, or nothing when it can.
std::optional<std::string> assetsProblem(const std::string& dir);
/// Why the folder cannot hold the save (empty, a file, cannot be created or written), or nothing.
std::optional<std::string> dataDirProblem(const std::string& dir);
/// Why the script cannot be read ("-" is standard input and always usable), or nothing.
std::optional<std::string> scriptProblem(const std::string& script);
/// Why the file cannot be the content document (a folder, missing, unreadable), or nothing.
std::optional<std::string> documentProblem(const std::string& file);
/// Why the host log cannot be opened for writing, or nothing.
std::optional<std::string> hostLogProblem(const std::string& file);
/// Why the address cannot serve the remote document (only http, https and file), or nothing.
std::optional<std::string> configUrlProblem(const std::string& url);

}  // namespace desktop
