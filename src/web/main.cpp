// The page's program: mounts the folder the browser keeps, starts the game in it and runs
// one game frame per frame the page draws. page.js calls the functions below.

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"
#include "game/text/LanguageFiles.h"
#include "web/PageBridge.h"
#include "web/WebSession.h"

namespace {

constexpr const char* kDataDir = "/data/";
constexpr const char* kAssetsDir = "/assets/";

std::unique_ptr<web::WebSession> session;
double lastFrameMs = 0.0;
constexpr std::uintmax_t kMegabyte = 1024u * 1024u;
// The language of the game when the browser's is not one the assets offer.
constexpr const char* kFallbackLanguage = "en";

/// The game's language for the browser's ("ja", "en-US", ...): Japanese is the base
/// language; another is used when the assets have its strings file.
std::string gameLanguage(const std::string& browser) {
    if (browser.starts_with("ja")) return game::language_files::kBaseLanguage;
    const std::string code = browser.substr(0, browser.find('-'));
    const std::string strings = std::string(kAssetsDir) + game::language_files::kStringsFolder + "/" +
                                game::language_files::stringsFileName(code);
    return !code.empty() && engine::FileUtils::getInstance()->isFileExist(strings) ? code : kFallbackLanguage;
}

void pageFrame() {
    const double now = emscripten_get_now();
    const double seconds = lastFrameMs > 0.0 ? (now - lastFrameMs) / 1000.0 : 0.0;
    lastFrameMs = now;
    session->pageFrame(seconds);
}

char* copied(const std::string& text) {
    char* result = static_cast<char*>(std::malloc(text.size() + 1));
    if (result != nullptr) std::memcpy(result, text.c_str(), text.size() + 1);
    return result;
}

}  // namespace

extern "C" {

/// Starts the game once the kept folder has been read back from the browser's storage; the
/// downloaded pictures may take pictureCacheMegabytes of it (0: the default cap).
EMSCRIPTEN_KEEPALIVE int vornik_start(const char* configUrl, int scripted, int pictureCacheMegabytes) {
    web::WebSession::Options options;
    options.dataDir = kDataDir;
    options.assetsDir = kAssetsDir;
    options.configUrl = configUrl;
    options.languageCode = gameLanguage(web::browserLanguage());
    options.scripted = scripted != 0;
    if (pictureCacheMegabytes > 0) options.pictureCacheBytes = static_cast<std::uintmax_t>(pictureCacheMegabytes) * kMegabyte;
    session = std::make_unique<web::WebSession>(options);
    if (!session->start()) {
        session.reset();
        return 0;
    }
    emscripten_set_main_loop(pageFrame, 0, false);
    return 1;
}

EMSCRIPTEN_KEEPALIVE void vornik_trim_picture_cache() {
    if (session) session->trimPictureCache();
}

EMSCRIPTEN_KEEPALIVE void vornik_resize(int cssWidth, int cssHeight) {
    if (session) session->resize(cssWidth, cssHeight);
}

EMSCRIPTEN_KEEPALIVE void vornik_page_visible(int visible) {
    if (session) session->setPageVisible(visible != 0);
}

EMSCRIPTEN_KEEPALIVE void vornik_insert_text(const char* text) {
    if (session) session->insertText(text);
}

EMSCRIPTEN_KEEPALIVE void vornik_delete_backward() {
    if (session) session->deleteBackward();
}

EMSCRIPTEN_KEEPALIVE void vornik_press_return() {
    if (session) session->pressReturn();
}

/// Runs one script line. Returns its output ending "ok\n", or "error: " and the reason; the
/// caller frees the text.
EMSCRIPTEN_KEEPALIVE char* vornik_script(const char* line) {
    if (!session) return copied("error: the game has not started");
    std::string output;
    std::string reason;
    if (!session->runScriptLine(line, output, reason)) return copied("error: " + reason);
    return copied(output);
}

}  // extern "C"

int main() {
    // The rest starts from page.js once the storage is read: vornik_start.
    return 0;
}
