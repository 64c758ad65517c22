// vornik: plays the game in a window, or headless under a script.

#include <fstream>
#include <iostream>

#include "desktop/CommandLine.h"
#include "desktop/GameSession.h"
#include "desktop/ScriptRunner.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = desktop::parseCommandLine(argc, argv, exitCode);
    if (!options) return exitCode;

    desktop::GameSession session(*options);
    if (const int started = session.start(); started != 0) return started;

    if (options->script.empty()) {
        session.runInteractive();
        return 0;
    }
    desktop::ScriptRunner runner(session, std::cout, std::cerr);
    if (options->script == "-") return runner.run(std::cin, "<stdin>");
    std::ifstream file(options->script);
    return runner.run(file, options->script);
}
