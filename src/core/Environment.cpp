#include "core/Environment.h"

namespace pitfold {

Environment& Environment::Current() {
    static Environment& current = *new Environment;
    return current;
}

const char* Environment::Version() {
    return PITFOLD_VERSION;
}

std::filesystem::path Environment::ShareFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "share" / "pitfold";
}

} // namespace pitfold
