/*
 * Feeds a stream from a descriptor one buffer at a time, waiting on the input and the stop
 * signals' wake descriptor together so that either can end the wait.
 */
#include "desktop/ScriptInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "desktop/StopSignals.h"

namespace desktop {

ScriptInput::int_type ScriptInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    while (StopSignals::received() == 0) {
        pollfd waits[2] = {{fd_, POLLIN, 0}, {StopSignals::wakeDescriptor(), POLLIN, 0}};
        const int count = StopSignals::wakeDescriptor() >= 0 ? 2 : 1;
        if (::poll(waits, count, -1) < 0) {
            if (errno == EINTR) continue;
            return traits_type::eof();
        }
        // Only the wake descriptor fired, so the loop condition checks for the signal again. A
        // hang-up also sets revents, and read then reports the end.
        if (waits[0].revents == 0) continue;
        const ssize_t length = ::read(fd_, buffer_.data(), buffer_.size());
        if (length < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (length <= 0) return traits_type::eof();
        setg(buffer_.data(), buffer_.data(), buffer_.data() + length);
        return traits_type::to_int_type(*gptr());
    }
    return traits_type::eof();
}

}  // namespace desktop
