/*
 * Compares time stamp and size first and reads the file only when one of them differs. The text
 * then decides whether there is a change to report, and becomes the new state to compare with.
 */
#include "desktop/DocumentWatch.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace desktop {

namespace {

std::optional<std::string> readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

DocumentWatch::DocumentWatch(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ignored;
    time_ = std::filesystem::last_write_time(file_, ignored);
    size_ = std::filesystem::file_size(file_, ignored);
    text_ = readWhole(file_).value_or("");
}

std::optional<std::string> DocumentWatch::changedText() {
    std::error_code missing;
    const auto time = std::filesystem::last_write_time(file_, missing);
    if (missing) return std::nullopt;
    const auto size = std::filesystem::file_size(file_, missing);
    if (missing || (time == time_ && size == size_)) return std::nullopt;
    std::optional<std::string> text = readWhole(file_);
    if (!text) return std::nullopt;
    // Stored only after a successful read, so a failed one is tried again at the next call.
    time_ = time;
    size_ = size;
    // A save that wrote the same text (or only touched the file) changes nothing.
    if (*text == text_) return std::nullopt;
    // Kept as a copy, since the caller receives the text itself.
    text_ = *text;
    return text;
}

}  // namespace desktop
