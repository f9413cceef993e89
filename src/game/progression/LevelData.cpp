/*
 * Describes a level's fields and derives the names and paths of its layout file. Names build on
 * each other: the level name, revision and suffix form the file name, and the shipped name follows
 * from it with another extension. Layouts of the level creator are found through `JsonFilePath`,
 * relative to the data path, and loading one goes from the existence check through reading to
 * deserializing.
 */
#include "game/progression/LevelData.h"

#include "core/Log.h"
#include "core/io/Files.h"
#include "core/text/Text.h"
#include "game/progression/PathUtils.h"
#include "game/progression/layout/Level.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/FileSystem.h"

namespace pitfold {
namespace {

constexpr const char* FileSuffix = " Level Json.txt";

} // namespace

// `Revision` and `Metadata` are not listed, so they do not travel with the described fields.
void LevelData::Describe(Fields& fields) {
    fields("Name", Name);
    fields("Type", Type);
    fields("EditorVersion", EditorVersion);
    fields("DurationInSeconds", DurationInSeconds);
    fields("FailNumberForActivation", FailNumberForActivation);
    fields("GridUsed", GridUsed);
    fields("BombAmount", BombAmount);
    fields("BombProximity", BombProximity);
    // The mark depends on the value at the time of the call: an empty path is read-only, a filled
    // one is not.
    fields("JsonFilePath", JsonFilePath, JsonFilePath.empty() ? Mark::ReadOnly : Mark::None);
    fields("RemoteLevelUrl", RemoteLevelUrl, RemoteLevelUrl.empty() ? Mark::ReadOnly : Mark::None);
    fields("UsedLabels", UsedLabels);
}

// Types without a difficulty of their own, such as "normalplus" and "tutorial", as well as unknown
// texts, count as normal.
LevelDifficulty LevelData::Difficulty() const {
    if (Type == LevelDifficultyType::Hard) return LevelDifficulty::Hard;
    if (Type == LevelDifficultyType::ExtraHard) return LevelDifficulty::ExtraHard;
    return Type == LevelDifficultyType::Breaktime ? LevelDifficulty::Breaktime : LevelDifficulty::Normal;
}

std::shared_ptr<LevelData> LevelData::Clone() const {
    return std::make_shared<LevelData>(*this);
}

// Without the revision, so the result stays the same from one revision to the next.
std::string LevelData::FileId() const {
    return Name + FileSuffix;
}

std::string LevelData::GetRevisionString() const {
    return Revision < 1 ? "" : fmt::format("_r{}", Revision);
}

// A level named "Candy+2" with revision 3 gives "CandyPlus2_r3 Level Json.txt"; with revision 0
// the "_r3" is absent.
std::string LevelData::FileName() const {
    return SanitizeFileName(Name + GetRevisionString() + FileSuffix);
}

std::string LevelData::ProdFileName() const {
    return Text::Replace(FileName(), ".txt", ".json");
}

std::string LevelData::RelativeProdFilePath() const {
    return PathUtils::UnixCombine({ProdLevelFolderName, ProdFileName()});
}

std::filesystem::path LevelData::AbsoluteProdFilePath() const {
    return TargetDirectory::StreamingAssets.ToPath(RelativeProdFilePath());
}

std::string LevelData::SanitizeFileName(std::string_view filename) {
    return Text::Replace(filename, "+", "Plus");
}

std::filesystem::path LevelData::ProdFolderPath() {
    return TargetDirectory::StreamingAssets.ToPath(ProdLevelFolderName);
}

std::filesystem::path LevelData::DevFolderPath() {
    return Files::Path(ApplicationInfo::DataPath()) / DevFolderName;
}

std::filesystem::path LevelData::AbsoluteFilePath() const {
    return Files::Resolve(ApplicationInfo::DataPath(), JsonFilePath);
}

// The reverse of `AbsoluteFilePath`. The relative path is worked out from the text alone, without
// touching the disk, and is stored with forward slashes. It comes out empty if the two paths have
// no common root.
void LevelData::SetAbsoluteFilePath(const std::filesystem::path& path) {
    JsonFilePath = path.lexically_relative(ApplicationInfo::DataPath()).generic_string();
}

// Keeps the folder and replaces the file name, so it has to run after a change of `Name` or
// `Revision` for the path to follow. The file on disk is not renamed.
void LevelData::UpdateFilePath() {
    const std::string folder = Files::Path(PathUtils::NormalizePath(JsonFilePath)).parent_path().string();
    JsonFilePath = PathUtils::UnixCombine({folder, FileName()});
}

// The checks go from cheap to costly, and a path that fails the relative-path check is never
// looked up on disk. On success `error` is cleared, so an old message does not survive.
bool LevelData::DevLevelExists(std::string& error) const {
    if (JsonFilePath.empty())
        error = "No FilePath set for JSON; " + Name;
    else if (!Files::IsSafeRelativePath(JsonFilePath))
        error = "LevelJson file does not exist: " + JsonFilePath;
    else if (!Files::Exists(AbsoluteFilePath()))
        error = "LevelJson file does not exist: " + AbsoluteFilePath().string();
    else
        error.clear();
    return error.empty();
}

std::string LevelData::LoadDevJson() const {
    std::string error;
    // Covers the read as well as the check, since a file can disappear between the two.
    try {
        if (DevLevelExists(error)) return Files::Read(AbsoluteFilePath());
    } catch (const FileError& failure) {
        error = failure.what();
    }
    Log::Error(error);
    return {};
}

std::shared_ptr<Level> LevelData::LoadDevLevel() const {
    // After a failed load the deserializer receives an empty text.
    return Level::Deserialize(LoadDevJson());
}

} // namespace pitfold
