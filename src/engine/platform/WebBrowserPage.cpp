#include <emscripten.h>

#include "engine/platform/WebBrowser.h"

namespace engine {

namespace {

// A new tab with no way back to the game's page (the address comes from the remote
// document). window.open answers null for such a tab whether it opened or not.
// clang-format off
EM_JS(void, page_open_in_new_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

}  // namespace

bool openInWebBrowser(const std::string& url) {
    page_open_in_new_tab(url.c_str());
    return true;
}

}  // namespace engine
