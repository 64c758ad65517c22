// Paints the fixed interface images (backgrounds, panels, buttons, icons, animation frames)
// into one language's image folder. Labels differ by language; shapes and sizes do not.
#pragma once

#include "Canvas.h"

#include <filesystem>
#include <string>

namespace vornik::tools {

class UiArt {
public:
    /// Paints into `folder` (for example <assets>/image_en); `japanese` picks the label texts.
    UiArt(FontCache& fonts, std::filesystem::path folder, bool japanese)
        : fonts_(fonts), folder_(std::move(folder)), japanese_(japanese) {}

    /// Writes every interface image; false when any file could not be written.
    [[nodiscard]] bool paintAll();

private:
    [[nodiscard]] const char* pick(const char* ja, const char* en) const { return japanese_ ? ja : en; }
    bool save(const Canvas& canvas, const std::string& name);

    bool button(const std::string& name, int w, int h, Color fill, const char* ja, const char* en, int size = 34);
    bool iconButton(const std::string& name, int size, Color fill, const char* ja, const char* en);
    bool popupPanel(const std::string& name, int w, int h, const char* ja = nullptr, const char* en = nullptr);

    bool paintTitle();
    bool paintStageSelect();
    bool paintPlay();
    bool paintPopups();
    bool paintResults();
    bool paintLine();
    bool paintWordPuzzle();
    bool paintDate();
    bool paintQuestionnaire();
    bool paintReview();
    bool paintEndingFrames();

    FontCache& fonts_;
    std::filesystem::path folder_;
    bool japanese_;
};

}  // namespace vornik::tools
