#pragma once
// A game started from a test with the failing-writes library preloaded: its writes under one
// folder fail with an error, every n-th call, while a control file exists. The environment
// that the game inherits is set for this object's lifetime and put back after; the sanitizer
// runtime is told to accept a library loaded before it.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vornik::test {

class FailingDisk {
public:
    struct Settings {
        std::string folder;   ///< writes under this folder can fail
        std::string control;  ///< ... while this file exists
        std::string error = "ENOSPC";
        int every = 1;        ///< every n-th write fails
    };

    FailingDisk(const char* library, const Settings& settings) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        set("ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0");
        set("LD_PRELOAD", library);
        set("VORNIK_FAIL_WRITES_UNDER", settings.folder);
        set("VORNIK_FAIL_WRITES_WHILE", settings.control);
        set("VORNIK_FAIL_WRITES_ERRNO", settings.error);
        set("VORNIK_FAIL_WRITES_EVERY", std::to_string(settings.every));
    }

    ~FailingDisk() {
        for (const auto& [name, earlier] : earlier_) {
            if (earlier) {
                ::setenv(name.c_str(), earlier->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

private:
    void set(const std::string& name, const std::string& value) {
        const char* before = std::getenv(name.c_str());
        earlier_.emplace_back(name, before != nullptr ? std::optional<std::string>(before) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> earlier_;
};

}  // namespace vornik::test
