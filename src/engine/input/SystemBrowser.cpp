#include "engine/input/SystemBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace pitfold {

bool OpenInSystemBrowser(const std::string& url) {
    // The desktop's own opener, given the address as one argument: no shell ever reads it.
    std::string program = "xdg-open";
    std::string address = url;
    char* arguments[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    if (const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ); error != 0) {
        Log::Warning("Could not open {}: {} did not start ({}).", url, program, std::strerror(error));
        return false;
    }
    // The opener hands over to the browser and ends; waiting for it off the main thread leaves no zombie behind.
    std::thread([child, url] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Log::Warning("Could not open {}: xdg-open failed.", url);
    }).detach();
    return true;
}

} // namespace pitfold
