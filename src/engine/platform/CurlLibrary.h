#pragma once
// libcurl, loaded by the HTTP client on a thread of its own while the game starts, rather
// than linked: the dozens of libraries it depends on no longer hold up the start of the
// process.

#include <curl/curl.h>

namespace engine {

/// The libcurl functions the HTTP client calls, looked up in the loaded library.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_reset) easyReset;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_perform) easyPerform;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;

    /// The process's libcurl, loaded and globally initialised by the first call (callers on
    /// other threads wait for it) and kept until the process ends; nullptr (the reason logged
    /// once) when it cannot be loaded or initialised.
    static const CurlLibrary* get();
};

}  // namespace engine
