/*
 * Answers questions about the machine from uname, the environment, sysconf and /proc. All but
 * UniqueId ask the system afresh at each call; UniqueId keeps its answer in device.json through a
 * store shared by all callers.
 */
#include "platform/device/Device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "core/data/CountLimits.h"
#include "core/io/Digest.h"
#include "core/text/Text.h"
#include "platform/device/KeyValueFile.h"

namespace pitfold::Device {
namespace {

utsname SystemNames() {
    // Zeroed first, so that the names are empty strings should uname fail.
    utsname names{};
    uname(&names);
    return names;
}

} // namespace

std::string Model() {
    return fmt::format("Desktop ({})", SystemNames().machine);
}

std::string OperatingSystem() {
    const utsname names = SystemNames();
    return fmt::format("{} {}", names.sysname, names.release);
}

std::string UniqueId() {
    constexpr size_t idBytes = 16;
    static std::mutex mutex;
    static KeyValueFile file("device.json");
    // Held from the check to the save, so that two first callers cannot each make an id and return
    // different ones.
    const std::lock_guard lock(mutex);
    // One that the services would refuse, as they do a longer one, would fail every login for good: it is made anew.
    if (const std::string id = file.Get("id").StringOr(); id.empty() || id.size() > CountLimits::MaxShortTextBytes)
        file.Set("id", Digest::RandomToken(idBytes));
    // Costs nothing when the id is unchanged. Called every time, it also retries a write that
    // failed earlier; a failure throws before the id is handed out.
    file.Save();
    return file.Get("id").AsString();
}

std::string CultureName() {
    // In the order in which POSIX ranks them. An empty variable counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* setting = std::getenv(variable);
        if (!setting || !*setting) continue;
        const std::string_view locale = setting;
        // Cuts the encoding and the modifier: "de_DE.UTF-8" becomes "de-DE".
        const std::string name = Text::Replace(locale.substr(0, locale.find_first_of(".@")), "_", "-");
        if (name != "C" && name != "POSIX") return name;
        // "C" or "POSIX" is a choice too: it ends the search, and no lower variable is asked.
        break;
    }
    return "en-US";
}

int MemoryMegabytes() {
    // Multiplied in 64 bits before the shift: 2097152 pages of 4096 bytes are 8589934592 bytes,
    // which give 8192.
    return int(int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE) >> 20);
}

int64_t UsedMemoryBytes() {
    int64_t mappedPages = 0;
    int64_t residentPages = 0;
    // The first two fields count pages, not bytes. If the file cannot be opened, the result is 0.
    std::ifstream("/proc/self/statm") >> mappedPages >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
}

} // namespace pitfold::Device
