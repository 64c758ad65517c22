#pragma once
// A virtual X display (Xvfb) for the tests that play the game in a real window.

#include <sys/types.h>

#include <string>

namespace e2e {

/// An Xvfb server on a display number it picks itself; stopped when the object goes.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// ":N", or "" when Xvfb could not be started.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace e2e
