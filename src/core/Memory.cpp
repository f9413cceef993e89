#include "core/Memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#include <unistd.h>

#include <climits>
#endif

#include <cstdlib>
#include <string>
#include <string_view>

namespace pitfold {

void Memory::ReturnFreed() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void Memory::KeepFreed() {
#ifdef __GLIBC__
    // Fresh memory is dear in the middle of a frame: the system clears each page as it is first touched, and a large
    // page all at once. So the allocator keeps what it frees for the next request rather than giving it back as it
    // goes, and serves large requests from its heap as well, which it would otherwise map afresh each time and unmap as
    // they are freed. `ReturnFreed` still gives back what a finished level left.
    constexpr int KeptAtTheTop = 1 << 30;
    constexpr int LargestFromTheHeap = 32 << 20;
    mallopt(M_TRIM_THRESHOLD, KeptAtTheTop);
    mallopt(M_MMAP_THRESHOLD, LargestFromTheHeap);
#endif
}

void Memory::UseLargePages(char** argv) {
#ifdef __GLIBC__
    // A heavy frame walks the bodies, nodes and contacts of a level many times over, tens of megabytes of them; in
    // small pages the processor spends much of that walk finding where each page lies. The allocator reads this
    // setting only as the program starts. One that is given already, either way, stands.
    constexpr std::string_view Setting = "glibc.malloc.hugetlb";
    // Carries what the setting was before the restart, so that the programs that this one starts inherit the
    // environment it was given. "-" stands for none.
    constexpr const char* GivenBefore = "PITFOLD_GIVEN_TUNABLES";
    constexpr std::string_view NoneGiven = "-";
    if (const char* before = std::getenv(GivenBefore)) {
        before == NoneGiven ? unsetenv("GLIBC_TUNABLES") : setenv("GLIBC_TUNABLES", before, 1);
        unsetenv(GivenBefore);
        return;
    }
    const char* given = std::getenv("GLIBC_TUNABLES");
    const std::string settings = given ? given : "";
    if (settings.find(Setting) != std::string::npos) return;

    // Started by its own path, not by /proc/self/exe, so that the system lists the process under its own name.
    std::string self(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0) return;
    self.resize(size_t(length));

    const std::string wanted = (settings.empty() ? "" : settings + ":") + std::string(Setting) + "=1";
    if (setenv(GivenBefore, given ? given : NoneGiven.data(), 1) != 0) return;
    if (setenv("GLIBC_TUNABLES", wanted.c_str(), 1) == 0) execv(self.c_str(), argv);
    // Only reached if the program could not start again: it runs on as it is.
    given ? setenv("GLIBC_TUNABLES", given, 1) : unsetenv("GLIBC_TUNABLES");
    unsetenv(GivenBefore);
#else
    (void)argv;
#endif
}

} // namespace pitfold
