/*
 * Turns the argument list into a checked Options value, or into an exit status with a message.
 * parseCommandLine sets the defaults, lets CLI11 write the given options over them and hands the
 * result to completeOptions, which settles mode, assets, language, document, address, script, host
 * log and data folder in that order. Later steps read what earlier ones filled in, so the order
 * matters. The checking functions return the words that follow the option's name in the refusal,
 * or nothing when it can be used. Two of them also act: hostLogProblem leaves the log open and
 * dataDirProblem creates the folder.
 */
#include "desktop/CommandLine.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "game/text/LanguageFiles.h"
#include "host/HostLog.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJapanese = game::language_files::kBaseLanguage;
constexpr const char* kFallbackLanguage = "en";
constexpr const char* kProbeFile = ".vornik-write-test";

// The statuses 1 and 2 repeat kExitStartFailed and kExitBadCommandLine as plain text, so a change
// to either constant has to be made here too.
constexpr const char* kFooterHelp =
    "Keys:\n"
    "  Escape         what the screen's back or the popup's close does (on the title: quit, after asking)\n"
    "  Enter, Space   press the focused or default button\n"
    "  Tab, arrows    move the focus over the buttons of the popup or screen in front (Shift+Tab back)\n"
    "  Y, N           answer a confirmation\n"
    "  F11            full screen on and off\n"
    "  Ctrl+Q         quit\n"
    "  in the keyword box: Left, Right, Home, End, Backspace, Delete, Ctrl+A, Ctrl+V\n"
    "  the wheel scrolls the stage list and zooms the illustration\n"
    "\n"
    "Script commands: tap X Y, drag X1 Y1 X2 Y2 [SECONDS], pinch X Y SCALE, type TEXT,\n"
    "  key NAME (Escape, Return, space, Tab, shift+Tab, Left, y, ctrl+q, ...), wheel X Y DY,\n"
    "  wait SECONDS, until scene|node NAME [SECONDS] (times up to 3600 s), host confirm yes|no,\n"
    "  host video ok|fail, shot FILE (into a folder that exists), dump, settings, quit\n"
    "\n"
    "Exit status:\n"
    "  0  the script ran to its end, or the game ended\n"
    "  1  the game could not be started (SDL, the window's renderer)\n"
    "  2  a bad command line or an option that cannot be used (no display and no script,\n"
    "     --headless without --script, a display that cannot be opened, assets, language,\n"
    "     data folder, script, host log or address that cannot be used, a --start stage\n"
    "     or section the content lacks)\n"
    "  3  a script command failed (FILE:LINE: reason on standard error)\n"
    "  128+n  signal n (SIGTERM, SIGINT, SIGHUP) stopped the game, after its saves were written";

// Looks only at the variables and opens no connection, so a display that is named but cannot be
// reached still counts. A variable set to the empty string counts as unset.
bool displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Lets callers append a name directly: "/data" becomes "/data/", and "/data/" stays as it is. An
// empty path stays empty, since a slash would turn "not given" into the root folder.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string lowercase(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes above 127 have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

/// The C library's own locale, which shows untranslated texts: LANGUAGE does not apply to it.
bool isPlainCLocale(const std::string& locale) { return locale == "c" || locale.starts_with("c.") || locale == "posix"; }

/// The first locale variable that is set, in the order the C library gives them precedence.
std::string localeFromEnvironment() {
    // An empty variable is passed over like an unset one: with LC_ALL="" and LANG=fr_FR.UTF-8 the
    // result is "fr_FR.UTF-8".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

// Asks the kernel's link to the running program, so the answer depends neither on the working
// directory nor on how the program was called. An empty path means that the link could not be
// read.
fs::path executableDir() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

/// Prints the refusal in one line and gives the status to exit with.
int refuse(const std::string& message) {
    std::cerr << "vornik: " << message << std::endl;
    return kExitBadCommandLine;
}

// "STAGE" or "STAGE:SECTION", both positive integers.
bool parseStart(const std::string& text, int& stage, int& section) {
    // "12" gives stage 12 and section 0, "12:3" gives 12 and 3. "12:", ":3" and "0" are refused,
    // as a number must have digits and be above zero.
    const auto colon = text.find(':');
    auto positive = [](const std::string& digits, int& value) {
        // Nine digits at most keep std::stoi within an int: 999999999 fits, while ten digits could
        // overflow and throw. The digit test also rules out signs and spaces, which stoi would
        // accept.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
        value = std::stoi(digits);
        return value > 0;
    };
    // Set before the early return, so that a text without a colon leaves 0, the value for the
    // first section.
    section = 0;
    if (colon == std::string::npos) return positive(text, stage);
    return positive(text.substr(0, colon), stage) && positive(text.substr(colon + 1), section);
}

// "WIDTHxHEIGHT" in pixels, no smaller than half the design size.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first lower-case x: "640x1136" gives 640 and 1136, and "320x568" is the
    // smallest size that passes. A second x lands in the height and fails its digit test.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto number = [](const std::string& digits, int& value) {
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
        value = std::stoi(digits);
        return true;
    };
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height) && width >= 320 && height >= 568;
}

}  // namespace

std::vector<std::string> availableLanguages(const std::string& assetsDir) {
    std::vector<std::string> codes;
    std::error_code error;
    const fs::path folder = fs::path(assetsDir) / game::language_files::kStringsFolder;
    // With the error code, a folder that is missing or cannot be opened gives an empty loop
    // instead of an exception. Callers then see an empty list, which assetsProblem reports as a
    // folder without staged assets.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (auto code = game::language_files::languageOfStringsFile(entry.path().filename().string())) {
            codes.push_back(*code);
        }
    }
    // Folder order is unspecified, so sorting keeps the list in refusals the same from run to run.
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::string hostLanguageCode(const std::string& code) { return code == "ja" ? kJapanese : code; }

namespace {

/// The host's code for a locale or language name ("ja_JP.UTF-8", "en_GB", "fr") when the
/// assets offer it.
std::optional<std::string> offeredLanguage(const std::string& name, const std::vector<std::string>& available) {
    // Japanese is answered before the list is consulted, because its locale name and the host's
    // code differ: a search for "ja" would not find "jp".
    if (name.starts_with("ja")) return std::string(kJapanese);
    // Cuts territory, encoding and modifier: "en_gb.utf-8" becomes "en". Without a separator the
    // whole name is kept. The caller has already put the name in lower case.
    const std::string language = name.substr(0, name.find_first_of("_.@"));
    if (language.empty() || std::find(available.begin(), available.end(), language) == available.end()) {
        return std::nullopt;
    }
    return language;
}

}  // namespace

std::string languageFromEnvironment(const std::vector<std::string>& available) {
    const std::string locale = lowercase(localeFromEnvironment());
    // As gettext does: the LANGUAGE list comes first, in its order, unless the locale is C.
    const char* priority = std::getenv("LANGUAGE");
    // An empty locale switches the LANGUAGE list off just as the C locale does, so LANGUAGE alone,
    // with no locale variable set, has no effect.
    if (priority != nullptr && *priority != '\0' && !locale.empty() && !isPlainCLocale(locale)) {
        std::string list = lowercase(priority);
        for (size_t start = 0; start <= list.size();) {
            // The last item has no colon after it, so the end of the list stands in for one; start
            // then becomes size + 1 and ends the loop. For "de:fr" with only en, fr and jp
            // available, "de" is passed over and "fr" is returned.
            const size_t colon = std::min(list.find(':', start), list.size());
            if (auto code = offeredLanguage(list.substr(start, colon - start), available)) return *code;
            start = colon + 1;
        }
    }
    // Reached when the list is off or names nothing on offer. "c", "posix" and an empty locale
    // match no strings file as a rule and end at the fallback.
    return offeredLanguage(locale, available).value_or(kFallbackLanguage);
}

std::string defaultDataDir() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
        return withTrailingSlash(xdg) + "vornik/";
    }
    // Without an absolute HOME the result is empty rather than a path relative to the working
    // directory. completeOptions turns that into a refusal unless the player names a folder.
    const char* home = std::getenv("HOME");
    if (home == nullptr || !fs::path(home).is_absolute()) return {};
    return withTrailingSlash(home) + ".local/share/vornik/";
}

std::string defaultAssetsDir() {
    const fs::path here = executableDir();
    if (here.empty()) return {};
    // Both paths are relative to the executable's folder. The installed one is tried first, and a
    // candidate counts only when it passes the same check as a folder given with --assets.
    for (const char* relative : {VORNIK_INSTALLED_ASSETS, VORNIK_BUILD_ASSETS}) {
        const fs::path candidate = (here / relative).lexically_normal();
        if (!assetsProblem(candidate.string())) return candidate.string();
    }
    return {};
}

std::optional<std::string> assetsProblem(const std::string& dir) {
    std::error_code error;
    if (!fs::is_directory(dir, error)) return "no such folder";
    // Two signs are required: at least one strings file and the image folder of the base language.
    // The contents of the image folder are not looked at.
    if (availableLanguages(dir).empty() || !fs::is_directory(fs::path(dir) / game::language_files::imageFolderName(kJapanese), error)) {
        return "holds no staged assets (no strings files in localizable/ or no image/ folder); "
               "give the build's staged assets (build/assets) or leave --assets out";
    }
    return std::nullopt;
}

std::optional<std::string> dataDirProblem(const std::string& dir) {
    if (dir.empty()) return "is empty; give the folder that keeps the save";
    std::error_code error;
    // Tested before create_directories so that a plain file in the way gets its own message
    // instead of a system error.
    if (fs::exists(dir, error) && !fs::is_directory(dir, error)) return "is a file, not a folder";
    // Creates missing parents as well. A folder that already exists is not an error here, so first
    // and later runs take the same path.
    fs::create_directories(dir, error);
    if (error) return "cannot be created: " + error.message();
    // Permissions alone do not tell (read-only mounts, root): try to write a file.
    const fs::path probe = fs::path(dir) / kProbeFile;
    // The temporary stream is closed at the end of this statement, before the probe is removed.
    // The answer is kept in a variable because the removal comes before the return, and a failed
    // removal does not change it.
    const bool writable = std::ofstream(probe).good();
    fs::remove(probe, error);
    if (!writable) return "cannot be written";
    return std::nullopt;
}

std::optional<std::string> scriptProblem(const std::string& script) {
    if (script == "-") return std::nullopt;
    std::error_code error;
    // Pipes and devices are fine: a script is read line by line as it comes.
    if (fs::is_directory(script, error) || !std::ifstream(script).good()) {
        return "is not a readable file (give a script file, or - for standard input)";
    }
    return std::nullopt;
}

std::optional<std::string> documentProblem(const std::string& file) {
    std::error_code error;
    if (fs::is_directory(file, error)) return "is a folder; give the content document file inside it";
    // Stricter than the script check: pipes and devices are refused, since only a regular file can
    // be read again from its start, as --watch does.
    if (!fs::is_regular_file(file, error) || !std::ifstream(file).good()) return "is not a readable file";
    return std::nullopt;
}

std::optional<std::string> hostLogProblem(const std::string& file) {
    std::error_code error;
    if (fs::is_directory(file, error)) return "is a folder; give a file to write the host log to";
    // Opened once, here, for the whole game: a named pipe opened twice would see its reader
    // leave after the first close.
    if (!host::HostLog::shared().open(file)) return host::HostLog::shared().openProblem();
    return std::nullopt;
}

std::optional<std::string> configUrlProblem(const std::string& url) {
    const std::string scheme = lowercase(url.substr(0, url.find("://")));
    const bool known = scheme == "http" || scheme == "https" || scheme == "file";
    if (url.find("://") == std::string::npos || !known) {
        return "is not an http://, https:// or file:// address";
    }
    return std::nullopt;
}

namespace {

/// Which options the player gave, so that their defaults are not checked as strictly.
struct Given {
    bool assets = false;
    bool lang = false;
    bool dataDir = false;
};

/// Window or headless: a window needs a display, headless play needs a script.
std::optional<std::string> modeProblem(Options& options) {
    if (options.headless && options.script.empty()) {
        return "--headless needs --script FILE: without a window only a script can play";
    }
    if (!options.headless && !displayAvailable()) {
        if (options.script.empty()) {
            return "no display (DISPLAY and WAYLAND_DISPLAY are unset); to play without a window use --headless "
                   "--script FILE";
        }
        // A script can play without a window, so a missing display switches to headless instead of
        // refusing. The change is made in options, where the caller sees it.
        options.headless = true;
    }
    return std::nullopt;
}

// A found folder was already checked by defaultAssetsDir, so only one given by the player is
// checked here. Must run before resolveLanguage and the default address, which both read
// assetsDir.
std::optional<std::string> resolveAssets(Options& options, bool given, const std::string& foundAssets) {
    if (!given) {
        if (foundAssets.empty()) return "no staged assets next to the executable; give them with --assets DIR";
        options.assetsDir = foundAssets;
    } else if (const auto problem = assetsProblem(options.assetsDir)) {
        return "--assets " + options.assetsDir + ": " + *problem;
    }
    options.assetsDir = withTrailingSlash(fs::absolute(options.assetsDir).lexically_normal().string());
    return std::nullopt;
}

// Lists the languages from the assets folder just settled. A language taken from the environment
// falls back quietly, but one the player names must match a strings file exactly: "ja" becomes
// "jp", while "en_GB" is not shortened to "en".
std::optional<std::string> resolveLanguage(Options& options, bool given) {
    const std::vector<std::string> languages = availableLanguages(options.assetsDir);
    if (!given) {
        options.lang = languageFromEnvironment(languages);
        return std::nullopt;
    }
    options.lang = hostLanguageCode(options.lang);
    if (std::find(languages.begin(), languages.end(), options.lang) == languages.end()) {
        return "--lang '" + options.lang + "': no strings file for this language; there are " + joined(languages) +
               " (ja is taken as jp)";
    }
    return std::nullopt;
}

/// Fills the defaults that depend on other options and checks every option in turn; the
/// first that cannot be used is the one reported. The data folder comes last, as checking
/// it creates it.
std::optional<std::string> completeOptions(Options& options, const Given& given, const std::string& foundAssets) {
    if (auto problem = modeProblem(options)) return problem;
    if (auto problem = resolveAssets(options, given.assets, foundAssets)) return problem;
    if (auto problem = resolveLanguage(options, given.lang)) return problem;
    if (!options.document.empty()) {
        if (const auto problem = documentProblem(options.document)) return "--document " + options.document + ": " + *problem;
        options.document = std::filesystem::absolute(options.document).lexically_normal().string();
    }
    // An empty address means that none was given. It is filled even when a document file is named,
    // so the check below has a value to look at in either case.
    if (options.configUrl.empty()) options.configUrl = "file://" + options.assetsDir + "remote/";
    if (const auto problem = configUrlProblem(options.configUrl)) return "--config-url " + options.configUrl + ": " + *problem;
    // Comes after the default address is filled in, so --watch alone is accepted: the bundled
    // document is a file too.
    if (options.watch && options.document.empty() && options.configUrl.rfind("file://", 0) != 0) {
        return "--watch reads the document from a file: give --document FILE, or a file:// --config-url";
    }
    if (!options.script.empty()) {
        if (const auto problem = scriptProblem(options.script)) return "--script " + options.script + ": " + *problem;
    }
    if (!options.hostLog.empty()) {
        if (const auto problem = hostLogProblem(options.hostLog)) return "--host-log " + options.hostLog + ": " + *problem;
    }
    // Only the missing default gets this message. An empty folder given by the player goes on to
    // dataDirProblem, which says that it is empty.
    if (!given.dataDir && options.dataDir.empty()) {
        return "no save folder: HOME is unset and XDG_DATA_HOME is not an absolute path; give one with --data-dir DIR";
    }
    if (const auto problem = dataDirProblem(options.dataDir)) return "--data-dir '" + options.dataDir + "': " + *problem;
    options.dataDir = withTrailingSlash(options.dataDir);
    return std::nullopt;
}

}  // namespace

// CLI11 writes straight into options and the locals, so whatever is set before the parse acts as
// the default. The texts given to default_str are only for the help and set nothing.
std::optional<Options> parseCommandLine(int argc, char** argv, int& exitCode) {
    Options options;
    options.dataDir = defaultDataDir();
    std::string videoReady = "yes";
    std::string ads = "shown";
    // Looked up before the options are declared because the help shows it. completeOptions gets
    // the same value, so the help and the game agree on the folder.
    const std::string foundAssets = defaultAssetsDir();
    std::string start;

    CLI::App app{"Vornik: picture riddles, word puzzles, dates and stories"};
    app.set_version_flag("--version", std::string("vornik ") + VORNIK_VERSION);
    app.footer(kFooterHelp);
    app.add_flag("--headless", options.headless, "No window: render offscreen, advance time by the script");
    CLI::Option* assets = app.add_option("--assets", options.assetsDir, "Resource root (search paths are appended below it)")
                              ->type_name("DIR")
                              ->default_str(foundAssets.empty() ? "the staged assets next to the executable" : foundAssets);
    CLI::Option* dataDir = app.add_option("--data-dir", options.dataDir, "Writable path: content document, cache, settings")
        ->type_name("DIR")
        ->default_str(options.dataDir.empty() ? "$XDG_DATA_HOME/vornik/ or ~/.local/share/vornik/" : options.dataDir);
    app.add_option("--config-url", options.configUrl, "Base address of the remote document (http, https or file)")
        ->type_name("BASE")
        ->default_str("file:// address of the bundled demo document");
    CLI::Option* lang = app.add_option("--lang", options.lang, "Language code the host reports (ja is taken as jp)")
                            ->type_name("CODE")
                            ->default_str(languageFromEnvironment(availableLanguages(foundAssets)) +
                                          " (from LC_ALL, LC_MESSAGES, then LANG, else en)");
    app.add_option("--script", options.script, "Run the script, then exit ('-' reads standard input)")->type_name("FILE");
    app.add_option("--host-log", options.hostLog, "Write every host call and callback as JSON lines")->type_name("FILE");
    app.add_option("--video-ready", videoReady, "What the host answers to 'is a reward video ready'")
        ->check(CLI::IsMember({"yes", "no"}))
        ->default_str("yes");
    app.add_option("--ads", ads, "Whether the desktop host draws its ad boxes")
        ->check(CLI::IsMember({"shown", "hidden"}))
        ->default_str("shown");
    app.add_option("--start", start, "Open that stage (and picture-riddle section) over the title, with the current save")
        ->type_name("STAGE[:SECTION]")
        ->check([&options](const std::string& text) {
            return parseStart(text, options.startStage, options.startSection)
                       ? std::string()
                       : std::string("expects STAGE or STAGE:SECTION, positive numbers");
        });

    std::string window;
    app.add_option("--window", window, "Open the window at this size, not the one the save remembers")
        ->type_name("WxH")
        ->check([&options](const std::string& text) {
            return parseWindowSize(text, options.windowWidth, options.windowHeight)
                       ? std::string()
                       : std::string("expects WIDTHxHEIGHT in pixels, at least 320x568");
        });
    bool fullscreen = false;
    CLI::Option* fullscreenFlag =
        app.add_flag("--fullscreen", fullscreen, "Open full screen, whatever the save remembers");
    bool verbose = false;
    bool quiet = false;
    CLI::Option* verboseFlag = app.add_flag("--verbose", verbose, "Log the details of what the game does too");
    app.add_flag("--quiet", quiet, "Log nothing (refusals and script failures still say why)")->excludes(verboseFlag);
    CLI::Option* document =
        app.add_option("--document", options.document, "Play this content document file instead of the one under --config-url")
            ->type_name("FILE");
    app.add_flag("--watch", options.watch,
                 "Read the content document again whenever it is saved (a file: --document, or a file:// --config-url), "
                 "check it, and open the current screen again on it; its problems are shown when it has any");
    app.add_flag("--strict", options.strict,
                 "A content document the game refuses ends the run (status 2) with the content checker's lines, "
                 "instead of a notice over the saved copy");

    // The help and version exceptions derive from ParseError, so their handlers must come first,
    // or asking for help would end as a refusal. Real errors go through refuse, which gives status
    // 2 in place of CLI11's own codes.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        exitCode = app.exit(help);
        return std::nullopt;
    } catch (const CLI::CallForVersion& version) {
        exitCode = app.exit(version);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        exitCode = refuse(std::string(error.what()) + " (vornik --help lists the options)");
        return std::nullopt;
    }
    // Stays unset without the flag, so that the remembered state applies. "--window 800x600" sets
    // it to false; with --fullscreen added it is true and the size is kept as well.
    if (fullscreenFlag->count() > 0) options.fullscreen = true;
    // A size asked for is a window: it leaves a remembered full screen.
    if (options.windowWidth > 0 && !options.fullscreen) options.fullscreen = false;
    options.logLevel = quiet ? engine::LogLevel::Quiet : verbose ? engine::LogLevel::Verbose : engine::LogLevel::Normal;
    options.videoReady = videoReady == "yes";
    options.adsShown = ads == "shown";
    // Must stand before completeOptions, which fills an empty address with the default; after it,
    // every use of --document would look like a conflict.
    if (document->count() > 0 && !options.configUrl.empty()) {
        exitCode = refuse("--document and --config-url both name the content document: give one");
        return std::nullopt;
    }

    // The three values follow the order of the fields in Given: assets, lang, dataDir. All are
    // bool, so a swap would compile unnoticed.
    const std::optional<std::string> problem = completeOptions(options, {assets->count() > 0, lang->count() > 0, dataDir->count() > 0}, foundAssets);
    if (problem) {
        exitCode = refuse(*problem);
        return std::nullopt;
    }
    exitCode = 0;
    return options;
}

}  // namespace desktop
