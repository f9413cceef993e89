#include "core/Environment.h"

#include "InstallLayout.h"

namespace pitfold {

Environment& Environment::Current() {
    static Environment& current = *new Environment;
    return current;
}

const char* Environment::Version() {
    return PITFOLD_VERSION;
}

std::filesystem::path Environment::ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::filesystem::path Environment::ShareFolder() {
    return (ProgramFolder() / InstallLayout::ContentFromProgram).lexically_normal();
}

} // namespace pitfold
