#pragma once

#include <array>
#include <filesystem>

#include "core/data/Fields.h"
#include "game/config/LevelDifficulty.h"

namespace pitfold {

class Level;
struct LevelMetadataModel;

/// The values of `LevelData::Type`.
namespace LevelDifficultyType {
inline constexpr const char* Normal = "normal";
inline constexpr const char* NormalPlus = "normalplus";
inline constexpr const char* Hard = "hard";
inline constexpr const char* ExtraHard = "extrahard";
inline constexpr const char* Breaktime = "breaktime";
inline constexpr const char* Tutorial = "tutorial";
inline constexpr std::array AllDifficultyTypes{Normal, NormalPlus, Hard, ExtraHard, Breaktime, Tutorial};
} // namespace LevelDifficultyType

/// One level of a pack: its rules, and where its layout and content are. Passed around as a `shared_ptr`.
struct LevelData {
    static constexpr const char* ProdLevelFolderName = "UsedLevels";
    static constexpr const char* DevFolderName = "GeneratedLevels";

    void Describe(Fields& fields);

    LevelDifficulty Difficulty() const;
    /// The metadata is shared with the copy.
    std::shared_ptr<LevelData> Clone() const;

    std::string FileId() const;
    std::string GetRevisionString() const;
    std::string FileName() const;
    std::string ProdFileName() const;
    std::string RelativeProdFilePath() const;
    std::filesystem::path AbsoluteProdFilePath() const;
    static std::string SanitizeFileName(std::string_view filename);
    static std::filesystem::path ProdFolderPath();

    /// For the level creator, whose layouts lie below the application's data path.
    static std::filesystem::path DevFolderPath();
    std::filesystem::path AbsoluteFilePath() const;
    void SetAbsoluteFilePath(const std::filesystem::path& path);
    void UpdateFilePath();
    bool DevLevelExists(std::string& error) const;
    /// Empty, and logged, when the file cannot be read.
    std::string LoadDevJson() const;
    std::shared_ptr<Level> LoadDevLevel() const;

    std::string Name;
    std::string Type;
    int EditorVersion = 0;
    int DurationInSeconds = 0;
    int FailNumberForActivation = 0;
    std::string GridUsed;
    Vec2Int BombAmount;
    Vec2 BombProximity;
    /// A layout that ships with the game, below the streaming-assets folder.
    std::string JsonFilePath;
    /// A layout on the level server: a path below its base address, or a full "https://" address.
    std::string RemoteLevelUrl;
    /// The labels of the content bundles that the level needs.
    std::vector<std::string> UsedLabels;
    int Revision = 0;
    std::shared_ptr<LevelMetadataModel> Metadata;
};

} // namespace pitfold
