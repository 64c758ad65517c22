#pragma once
// The script's input as a stream that ends when a stop signal arrives, even while it waits
// for the next line from a pipe or a terminal.

#include <array>
#include <streambuf>

namespace desktop {

class ScriptInput : public std::streambuf {
public:
    /// Reads from the descriptor (not closed here).
    explicit ScriptInput(int fd) : fd_(fd) {}

protected:
    int_type underflow() override;

private:
    int fd_;
    std::array<char, 4096> buffer_{};
};

}  // namespace desktop
