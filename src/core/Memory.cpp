#include "core/Memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#include <unistd.h>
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

void Memory::UseLargePages(char** argv) {
#ifdef __GLIBC__
    // A heavy frame walks the bodies, nodes and contacts of a level many times over, tens of megabytes of them; in
    // small pages the processor spends much of that walk finding where each page lies. The allocator reads this
    // setting only as the program starts. One that is given already, either way, stands.
    constexpr std::string_view Setting = "glibc.malloc.hugetlb";
    const char* given = std::getenv("GLIBC_TUNABLES");
    const std::string settings = given ? given : "";
    if (settings.find(Setting) != std::string::npos) return;

    const std::string wanted = (settings.empty() ? "" : settings + ":") + std::string(Setting) + "=1";
    if (setenv("GLIBC_TUNABLES", wanted.c_str(), 1) != 0) return;
    execv("/proc/self/exe", argv);
    // Only reached if the program could not start again: it runs on as it is.
    given ? setenv("GLIBC_TUNABLES", given, 1) : unsetenv("GLIBC_TUNABLES");
#else
    (void)argv;
#endif
}

} // namespace pitfold
