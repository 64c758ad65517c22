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

    int status = 0;
    if (options->script.empty()) {
        session.runInteractive();
    } else if (options->script == "-") {
        status = desktop::ScriptRunner(session, std::cout, std::cerr).run(std::cin, "<stdin>");
    } else {
        std::ifstream file(options->script);
        status = desktop::ScriptRunner(session, std::cout, std::cerr).run(file, options->script);
    }
    // With --strict, a refused document is a document that cannot be used.
    if (!session.contentProblems().empty()) {
        std::cerr << session.contentProblems() << std::endl;
        return desktop::kExitBadCommandLine;
    }
    // A --start the content cannot serve is an option that cannot be used.
    if (!session.startRefusal().empty()) {
        std::cerr << "vornik: --start: " << session.startRefusal() << std::endl;
        return desktop::kExitBadCommandLine;
    }
    return status;
}
