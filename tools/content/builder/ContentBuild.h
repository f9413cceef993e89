#pragma once

#include <filesystem>

namespace pitfold {

struct ContentReport {
    /// A line for each level.
    std::vector<std::string> Levels;
    /// Each names its file. If there are any, nothing was written.
    std::vector<std::string> Problems;
};

/// Makes layouts, pack icons, the progression document and bundles of the folder `content`, and replaces "generated"
/// and "served" below `share` with them. It mounts `content` in place of whatever was mounted.
ContentReport BuildContent(const std::filesystem::path& content, const std::filesystem::path& share);

} // namespace pitfold
