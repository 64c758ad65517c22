/*
 * Fills a table of libcurl functions from the library loaded at run time and initialises libcurl,
 * so that callers get either a table ready for use or nullptr.
 */
#include "engine/platform/CurlLibrary.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace engine {

namespace {

std::optional<CurlLibrary> load() {
    CurlLibrary c{};
    const bool loaded = loadLibrary(
        VORNIK_CURL_LIBRARY, libraryFunction("curl_global_init", c.globalInit),
        libraryFunction("curl_easy_init", c.easyInit), libraryFunction("curl_easy_cleanup", c.easyCleanup),
        libraryFunction("curl_easy_reset", c.easyReset), libraryFunction("curl_easy_setopt", c.easySetopt),
        libraryFunction("curl_easy_perform", c.easyPerform), libraryFunction("curl_easy_getinfo", c.easyGetinfo),
        libraryFunction("curl_easy_strerror", c.easyStrerror), libraryFunction("curl_slist_append", c.slistAppend),
        libraryFunction("curl_slist_free_all", c.slistFreeAll));
    if (!loaded) return std::nullopt;
    // Global initialisation is part of loading, so no caller gets the table before libcurl is
    // ready.
    if (const CURLcode result = c.globalInit(CURL_GLOBAL_DEFAULT); result != CURLE_OK) {
        log("{} cannot be initialised: {}", VORNIK_CURL_LIBRARY, c.easyStrerror(result));
        return std::nullopt;
    }
    return c;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    // A failed load is stored as an empty optional, so later calls return nullptr without trying
    // again.
    static const std::optional<CurlLibrary> curl = load();
    return curl ? &*curl : nullptr;
}

}  // namespace engine
