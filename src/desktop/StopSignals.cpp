#include "desktop/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace desktop {

namespace {

volatile sig_atomic_t receivedSignal = 0;
int wakePipe[2] = {-1, -1};

void onStopSignal(int signal) {
    receivedSignal = signal;
    const char byte = 1;
    if (wakePipe[1] >= 0) (void)!::write(wakePipe[1], &byte, 1);
}

}  // namespace

void StopSignals::install() {
    ::signal(SIGPIPE, SIG_IGN);
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking read of the script is interrupted. SA_RESETHAND: a second
    // signal is not caught.
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int StopSignals::received() { return receivedSignal; }

int StopSignals::wakeDescriptor() { return wakePipe[0]; }

}  // namespace desktop
