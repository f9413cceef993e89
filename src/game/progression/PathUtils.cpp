/*
 * Rewrites backslashes as forward slashes and joins path parts, skipping empty ones; an absolute
 * part replaces what was joined before it, as std::filesystem defines.
 */
#include "game/progression/PathUtils.h"

#include <filesystem>

namespace pitfold::PathUtils {

std::string NormalizePath(std::string path) {
    std::ranges::replace(path, WindowsSeparatorChar, '/');
    return path;
}

std::string UnixCombine(std::initializer_list<std::string_view> paths) {
    std::filesystem::path joined;
    for (std::string_view part : paths)
        if (!part.empty()) joined /= part;
    return NormalizePath(joined.string());
}

} // namespace pitfold::PathUtils
