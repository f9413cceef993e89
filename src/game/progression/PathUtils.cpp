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

bool StaysInsideFolder(std::string_view relativePath) {
    if (relativePath.find('\0') != std::string_view::npos) return false;
    const std::filesystem::path path = std::filesystem::path(relativePath).lexically_normal();
    return !path.empty() && path.is_relative() && *path.begin() != "..";
}

} // namespace pitfold::PathUtils
