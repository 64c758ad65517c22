/*
 * Passes the game's requests to the page's Module.vornikPage object through small EM_JS functions,
 * so that object must be in place before the first call.
 */
#include "web/PageBridge.h"

#include <emscripten.h>

#include <cstdlib>

namespace web {

namespace {

// clang-format off
EM_JS(int, page_fitted_width, (int w, int h), { return Module.vornikPage.fittedSize(w, h)[0]; });
EM_JS(int, page_fitted_height, (int w, int h), { return Module.vornikPage.fittedSize(w, h)[1]; });
EM_JS(void, page_show_text_field, (float x, float y, float w, float h), { Module.vornikPage.showTextField(x, y, w, h); });
EM_JS(void, page_hide_text_field, (), { Module.vornikPage.hideTextField(); });
// Copies the text into the module's heap with one byte more for the closing zero ("ja" takes 3
// bytes); the caller must free it.
EM_JS(char*, page_language, (), {
    const text = Module.vornikPage.language();
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
});
// clang-format on

}  // namespace

std::pair<int, int> fittedCanvasSize(int designWidth, int designHeight) {
    // An EM_JS function returns a single value, so the page is asked once for each side.
    return {page_fitted_width(designWidth, designHeight), page_fitted_height(designWidth, designHeight)};
}

void showTextField(float x, float y, float width, float height) { page_show_text_field(x, y, width, height); }

void hideTextField() { page_hide_text_field(); }

std::string browserLanguage() {
    char* text = page_language();
    std::string language = text != nullptr ? text : "en";
    std::free(text);
    return language;
}

}  // namespace web
