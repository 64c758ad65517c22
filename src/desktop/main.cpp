// vornik: plays the game in a window, or headless under a script.

#include <fcntl.h>
#include <unistd.h>

#include <iostream>

#include "desktop/CommandLine.h"
#include "desktop/DataFolderLock.h"
#include "desktop/GameSession.h"
#include "desktop/ScriptInput.h"
#include "desktop/ScriptRunner.h"
#include "desktop/StopSignals.h"

namespace {

/// Runs the script from standard input or its file; a stop signal ends the wait for a line.
int runScript(desktop::GameSession& session, const std::string& script) {
    const bool fromStdin = script == "-";
    const int fd = fromStdin ? STDIN_FILENO : ::open(script.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::cerr << "vornik: --script " << script << ": is not a readable file" << std::endl;
        return desktop::kExitBadCommandLine;
    }
    desktop::ScriptInput buffer(fd);
    std::istream input(&buffer);
    const int status = desktop::ScriptRunner(session, std::cout, std::cerr).run(input, fromStdin ? "<stdin>" : script);
    if (!fromStdin) ::close(fd);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    desktop::StopSignals::install();
    int exitCode = 0;
    const auto options = desktop::parseCommandLine(argc, argv, exitCode);
    if (!options) return exitCode;

    // A second game on the same folder would write the same save and files under the first.
    const desktop::DataFolderLock lock(options->dataDir);
    if (!lock.isHeld()) {
        std::cerr << "vornik: --data-dir '" << options->dataDir << "': " << lock.problem() << std::endl;
        return desktop::kExitBadCommandLine;
    }

    desktop::GameSession session(*options);
    if (const int started = session.start(); started != 0) return started;

    int status = 0;
    if (options->script.empty()) {
        session.runInteractive();
    } else {
        status = runScript(session, options->script);
    }
    if (const int signal = desktop::StopSignals::received(); signal != 0) {
        return desktop::StopSignals::exitStatus(signal);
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
