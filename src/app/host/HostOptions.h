#pragma once

#include "core/Environment.h"
#include "core/data/Json.h"
#include "core/math/Math.h"
#include "core/time/DateTime.h"

namespace pitfold {

/// How the game was asked to start.
struct HostOptions {
    /// The developers' tools take more options than the game does.
    enum class Program { Game, Tool };

    /// Throws `CommandLine::UsageError`, with one sentence for the user.
    static HostOptions Parse(std::vector<std::string> arguments, Program program);
    static const char* Usage(Program program);
    /// Why these options cannot be taken together, in one sentence; empty when they can.
    std::string Contradiction() const;

    /// Empty for the XDG folders.
    std::filesystem::path DataFolder;
    /// Empty for the embedded services.
    std::string ServerUrl;
    std::string LaunchLink;
    BuildEnvironment Build = BuildEnvironment::Production;
    Vec2Int Size{540, 960};
    /// Whether `Size` came from the command line, rather than by default.
    bool SizeGiven = false;
    bool Offline = false;
    bool Verbose = false;
    /// A tool that keeps its files where the game does, in the XDG folders, in place of a --data-dir of its own.
    bool HomeFolders = false;

    std::optional<DateTime> Clock;
    std::optional<int> Seed;
    /// How the stand-in ad network answers: answer, slow, fail or silent.
    std::optional<std::string> AdNetwork;
    /// How many more bytes the data folder may take, as on a nearly full disk; none for the disk's own room.
    std::optional<std::uintmax_t> DiskRoom;
    /// What the embedded services send as remote values; a server of its own (`ServerUrl`) sends its own.
    std::vector<JsonMember> RemoteValues;
};

} // namespace pitfold
