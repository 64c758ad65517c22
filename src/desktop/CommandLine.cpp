#include "desktop/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace desktop {

namespace {

bool displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

std::string languageFromEnvironment() {
    const char* lang = std::getenv("LANG");
    if (lang != nullptr && std::string(lang).rfind("ja", 0) == 0) return "jp";
    return "en";
}

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return withTrailingSlash(xdg) + "vornik/";
    }
    const char* home = std::getenv("HOME");
    return withTrailingSlash(home != nullptr ? home : ".") + ".local/share/vornik/";
}

std::optional<Options> parseCommandLine(int argc, char** argv, int& exitCode) {
    Options options;
    options.assetsDir = VORNIK_ASSETS_DIR;
    options.dataDir = defaultDataDir();
    options.lang = languageFromEnvironment();
    std::string videoReady = "yes";

    CLI::App app{"Vornik: picture riddles, word puzzles, dates and stories"};
    app.set_version_flag("--version", std::string("vornik ") + VORNIK_VERSION);
    app.add_flag("--headless", options.headless, "No window: render offscreen, advance time by the script");
    app.add_option("--assets", options.assetsDir, "Resource root (search paths are appended below it)");
    app.add_option("--data-dir", options.dataDir, "Writable path: content document, cache, settings");
    app.add_option("--config-url", options.configUrl,
                   "Base address of the remote document (default: the bundled demo document)");
    app.add_option("--lang", options.lang, "Language code the host reports (jp, en, ...)");
    app.add_option("--script", options.script, "Run the script, then exit ('-' reads standard input)");
    app.add_option("--host-log", options.hostLog, "Write every host call and callback as JSON lines");
    app.add_option("--video-ready", videoReady, "Headless answer to 'is a reward video ready'")
        ->check(CLI::IsMember({"yes", "no"}));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        exitCode = app.exit(error) == 0 ? 0 : kExitBadCommandLine;
        return std::nullopt;
    }

    options.videoReady = videoReady == "yes";
    if (!options.headless && !displayAvailable()) options.headless = true;
    options.dataDir = withTrailingSlash(options.dataDir);
    options.assetsDir = withTrailingSlash(std::filesystem::absolute(options.assetsDir).lexically_normal().string());
    if (options.configUrl.empty()) options.configUrl = "file://" + options.assetsDir + "remote/";
    exitCode = 0;
    return options;
}

}  // namespace desktop
