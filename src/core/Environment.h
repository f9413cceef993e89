#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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
    /// `folder`, which a program is to write in. Throws, with a sentence for the user, when it is, holds or lies inside
    /// the content: writing there would mix the player's files with the game's, and removing one's saves would
    /// remove the game. `role` names it, as "data folder".
    static std::filesystem::path ApartFromContent(const std::filesystem::path& folder, std::string_view role);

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
