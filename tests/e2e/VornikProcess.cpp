/*
 * Runs the game as a child process over three pipes: commands go to its stdin, answers come back
 * by lines from its stdout, and its stderr is gathered on the side. The reading methods share one
 * buffer, so what one call leaves there the next one sees. The child is reaped once, in finish or
 * kill, and status_ stays -2 until then.
 */
#include "e2e/VornikProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

std::string vornikPath() { return VORNIK_EXECUTABLE; }

std::string assetsDir() { return VORNIK_TEST_ASSETS_DIR; }

VornikProcess::VornikProcess(const std::vector<std::string>& args, bool scriptOnStdin) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) return;

    std::vector<std::string> argv{vornikPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    if (scriptOnStdin) {
        argv.push_back("--script");
        argv.push_back("-");
    }
    std::vector<char*> cargs;
    for (std::string& arg : argv) cargs.push_back(arg.data());
    cargs.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // The child drops the originals once they are copied to 0, 1 and 2. If it kept the write end
    // of its own stdin, closing in_ in finish would never give it an end of input.
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);

    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    in_ = inPipe[1];
    out_ = outPipe[0];
    errFd_ = errPipe[0];
    fcntl(errFd_, F_SETFL, O_NONBLOCK);
    // Writing to a child that has exited then fails with an error, which writeLine turns into
    // false, instead of ending the test process.
    signal(SIGPIPE, SIG_IGN);
}

VornikProcess::~VornikProcess() {
    kill();
    for (int fd : {in_, out_, errFd_}) {
        if (fd >= 0) close(fd);
    }
}

bool VornikProcess::writeLine(const std::string& command) {
    const std::string line = command + "\n";
    return in_ >= 0 && write(in_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

void VornikProcess::post(const std::string& command) { writeLine(command); }

std::string VornikProcess::send(const std::string& command, bool* ok, double timeoutSeconds) {
    if (ok != nullptr) *ok = false;
    if (!writeLine(command)) return {};
    std::string output;
    const auto start = Clock::now();
    // The timeout covers the whole answer, not each line: with 10 seconds given and 4 used, the
    // next line may take 6. On timeout or end of file the lines so far are returned and ok stays
    // false.
    for (std::string answer; readLine(answer, timeoutSeconds - secondsSince(start));) {
        if (answer == "ok") {
            if (ok != nullptr) *ok = true;
            return output;
        }
        output += answer + "\n";
    }
    return output;
}

std::string VornikProcess::readRest(double timeoutSeconds) {
    std::string output;
    const auto start = Clock::now();
    for (std::string line; readLine(line, timeoutSeconds - secondsSince(start));) output += line + "\n";
    // A last line without its newline is still in the buffer.
    return output + outBuffer_;
}

int VornikProcess::finish(double timeoutSeconds) {
    if (status_ != -2) return status_;
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
    const auto start = Clock::now();
    int status = 0;
    while (secondsSince(start) < timeoutSeconds) {
        drainErrors();
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Picks up what the child wrote between the previous drain and its exit.
            drainErrors();
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return status_;
        }
        usleep(10000);
    }
    kill();
    return status_;
}

void VornikProcess::kill() {
    // A reaped pid may already belong to another process, so it must not be signalled.
    if (status_ != -2 || pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    status_ = -1;
}

bool VornikProcess::readLine(std::string& line, double timeoutSeconds) {
    const auto start = Clock::now();
    while (true) {
        const auto newline = outBuffer_.find('\n');
        if (newline != std::string::npos) {
            line = outBuffer_.substr(0, newline);
            outBuffer_.erase(0, newline + 1);
            return true;
        }
        const double left = timeoutSeconds - secondsSince(start);
        if (left <= 0) return false;
        drainErrors();
        pollfd fd{out_, POLLIN, 0};
        // Waits at most 101 ms at a time, so that stderr is drained in between and a child filling
        // that pipe does not stall. The added 1 keeps a remainder such as 0.4 ms from becoming a
        // zero wait.
        if (poll(&fd, 1, static_cast<int>(std::min(left, 0.1) * 1000) + 1) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        outBuffer_.append(buffer, static_cast<size_t>(n));
    }
}

void VornikProcess::drainErrors() {
    char buffer[4096];
    // Ends without blocking only because the constructor made errFd_ non-blocking: an empty pipe
    // gives -1, a closed one 0.
    for (ssize_t n; (n = read(errFd_, buffer, sizeof buffer)) > 0;) err_.append(buffer, static_cast<size_t>(n));
}

}  // namespace e2e
