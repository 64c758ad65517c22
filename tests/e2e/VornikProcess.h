#pragma once
// Runs the vornik executable as a child process and talks to it through its script pipe.

#include <string>
#include <vector>

namespace e2e {

/// A running `vornik` with standard input, output and error on pipes. Commands are written
/// one at a time and their answers read back up to the `ok` line.
class VornikProcess {
public:
    /// Starts the executable with the arguments (no shell). `--script -` is added when
    /// scriptOnStdin is true.
    explicit VornikProcess(const std::vector<std::string>& args, bool scriptOnStdin = true);
    ~VornikProcess();
    VornikProcess(const VornikProcess&) = delete;
    VornikProcess& operator=(const VornikProcess&) = delete;

    bool started() const { return pid_ > 0; }
    /// The child's process id (-1 when it did not start).
    int pid() const { return pid_; }
    /// Sends one command; returns what it printed before its `ok` line. ok is false when
    /// the process failed the command or ended (or the real-time limit passed).
    std::string send(const std::string& command, bool* ok = nullptr, double timeoutSeconds = 60.0);
    /// Reads standard output to its end (the process has closed it, or the time passed).
    std::string readRest(double timeoutSeconds = 30.0);
    /// Writes one command without waiting for its answer.
    void post(const std::string& command);
    /// Closes standard input and waits for the exit status (-1 when killed or timed out).
    int finish(double timeoutSeconds = 30.0);
    /// Ends the process at once with SIGKILL, wherever it is, and reaps it.
    void kill();
    /// Everything read from standard error so far (after finish: all of it).
    const std::string& errors() const { return err_; }

private:
    bool writeLine(const std::string& command);
    bool readLine(std::string& line, double timeoutSeconds);
    void drainErrors();

    int pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int errFd_ = -1;
    std::string outBuffer_;
    std::string err_;
    int status_ = -2;
};

/// The path of the built executable.
std::string vornikPath();
/// The staged demo assets.
std::string assetsDir();

}  // namespace e2e
