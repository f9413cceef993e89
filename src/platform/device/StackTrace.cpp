/*
 * Walks the calling thread's stack with backtrace and writes a line for each return address that
 * dladdr can place in a loaded module.
 */
#include "platform/device/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

namespace pitfold {
namespace {

std::string ReadableName(const char* symbol) {
    if (!symbol) return "?";
    // The demangler allocates with malloc, hence free. It returns null for a name that is not
    // mangled, such as "main", which is then used as it is.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, nullptr),
                                                      std::free);
    return name ? name.get() : symbol;
}

} // namespace

std::string CaptureStackTrace(bool withFileInfo) {
    // Deeper stacks are cut off after 32 frames, at the outer end.
    std::array<void*, 32> frames;
    const int count = backtrace(frames.data(), int(frames.size()));
    std::string trace;
    // Frame 0 is this function itself.
    for (int i = 1; i < count; ++i) {
        Dl_info frame{};
        if (dladdr(frames[i], &frame) == 0) continue;
        trace += ReadableName(frame.dli_sname);
        if (withFileInfo)
            trace += fmt::format(" (at {}:{:#x})", std::filesystem::path(frame.dli_fname).filename().string(),
                                 static_cast<char*>(frames[i]) - static_cast<char*>(frame.dli_fbase));
        trace += '\n';
    }
    return trace;
}

} // namespace pitfold
