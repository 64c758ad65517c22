#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/WebBrowser.h"

extern char** environ;

namespace engine {

bool openInWebBrowser(const std::string& url) {
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int status = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (status != 0) {
        log("host: cannot start xdg-open (error {})", status);
        return false;
    }
    // The opener may live as long as the browser it starts: reap it without waiting here.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace engine
