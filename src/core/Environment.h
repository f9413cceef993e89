#pragma once

#include <filesystem>
#include <string>

namespace pitfold {

enum class BuildEnvironment { Production, Development, Editor };

/// What the host decided at start. Set before the first frame and not changed afterwards, so any thread may read it.
struct Environment {
    static Environment& Current();

    /// "8.3.0"
    static const char* Version();
    /// The folder of the running program.
    static std::filesystem::path ProgramFolder();
    /// The folder of `content`, `generated` and `served`, found relative to the running program: by default
    /// ../share/games/pitfold. Nothing is ever written there.
    static std::filesystem::path ShareFolder();

    bool IsDevelopment() const { return Build != BuildEnvironment::Production; }
    bool IsEditor() const { return Build == BuildEnvironment::Editor; }

    BuildEnvironment Build = BuildEnvironment::Production;
    /// One data folder is one device.
    std::filesystem::path DataFolder;
    std::filesystem::path CacheFolder;
    /// The link that the game was opened with, if any.
    std::string LaunchLink;
};

} // namespace pitfold
