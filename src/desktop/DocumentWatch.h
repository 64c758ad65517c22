#pragma once
// The content document an author edits, watched for saves: its time stamp and size are
// looked at when asked (once a second by the session), and a text that differs from the
// last one read is handed back.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace desktop {

class DocumentWatch {
public:
    /// Watches the file, taking its present text as the one already read.
    explicit DocumentWatch(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }
    /// The file's text when it was saved with another text since the last call; nothing
    /// otherwise (also while it is missing: an editor replacing it may have removed it).
    std::optional<std::string> changedText();

private:
    std::filesystem::path file_;
    std::filesystem::file_time_type time_{};
    std::uintmax_t size_ = 0;
    std::string text_;
};

}  // namespace desktop
