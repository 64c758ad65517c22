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
    if (!session.start()) return 1;

    if (options->script.empty()) {
        session.runInteractive();
        return 0;
    }
    desktop::ScriptRunner runner(session, std::cout, std::cerr);
    if (options->script == "-") return runner.run(std::cin);
    std::ifstream file(options->script);
    if (!file) {
        std::cerr << "cannot read the script " << options->script << std::endl;
        return desktop::kExitBadCommandLine;
    }
    return runner.run(file);
}
