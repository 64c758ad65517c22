#include "host/BrowserHost.h"

#include <emscripten.h>

#include <string>

#include "engine/core/Log.h"
#include "host/HostOverlay.h"
#include "host/OverlayStyle.h"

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
    getOverlay()->showNotice("Copied to the clipboard: " + shortenedForNotice(text));
}

}  // namespace host
