#pragma once

#include <string>
#include <string_view>

/// Paths as content files spell them: with forward slashes, whichever system wrote them.
namespace pitfold::PathUtils {

inline constexpr char WindowsSeparatorChar = '\\';

std::string NormalizePath(std::string path);
std::string UnixCombine(std::initializer_list<std::string_view> paths);

} // namespace pitfold::PathUtils
