#include "host/BrowserHost.h"

#include <emscripten.h>

#include <string>

#include "engine/core/Log.h"
#include "host/HostOverlay.h"

namespace host {

namespace {

// clang-format off
// The browser answers later (it may ask the player first); a refusal goes to the console.
EM_JS(int, browser_copy_text, (const char* text), {
    if (!navigator.clipboard) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch((error) => console.warn("clipboard: " + error));
    return 1;
});
// clang-format on

/// The text cut to a length a one-line notice can show, at a character boundary.
std::string shortened(const std::string& text) {
    constexpr size_t kLongest = 80;
    if (text.size() <= kLongest) return text;
    size_t end = kLongest;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "…";
}

}  // namespace

void BrowserHost::copyToClipboard(const std::string& text) {
    if (options().headless) {
        DesktopHost::copyToClipboard(text);
        return;
    }
    if (browser_copy_text(text.c_str()) == 0) {
        engine::log("host: the browser offers no clipboard to this page");
        getOverlay()->showNotice("Could not copy to the clipboard");
        return;
    }
    getOverlay()->showNotice("Copied to the clipboard: " + shortened(text));
}

}  // namespace host
