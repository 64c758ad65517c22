#pragma once
// SIGTERM, SIGINT and SIGHUP end the game as its own end does: the frame loop and the script
// stop, the session closes (saves committed, the host log flushed) and the exit status is
// 128 + the signal's number. A second signal of the same kind ends the process at once.

namespace desktop {

class StopSignals {
public:
    /// Installs the handlers and ignores SIGPIPE (a reader of the host log or of the answers
    /// that went away is an error of the write, not the end of the game).
    static void install();
    /// The signal that asked the game to stop, 0 when none did.
    static int received();
    /// A descriptor that becomes readable when a stop signal arrives (for a blocking wait on input).
    static int wakeDescriptor();
    /// The exit status for a stop by signal n: 128 + n.
    static int exitStatus(int signal) { return 128 + signal; }
};

}  // namespace desktop
