/*
 * Keeps a list of named showcase levels and builds the LevelData for one of them on request. The
 * entries bring the name, path and labels, while type and duration come from the config and are
 * the same for all. GetSpecialLevelData goes through the game settings to find the config, then
 * looks the level up by name.
 */
#include "game/progression/ShowcaseLevelsConfig.h"

#include "core/text/Text.h"
#include "game/config/GameSettings.h"
#include "game/progression/LevelData.h"

namespace pitfold {

REGISTER_TYPE(ShowcaseLevelsConfig);

namespace {

// The settings name the showcase levels, whose type is ours.
[[maybe_unused]] const bool SettingsDescribed = (
    GameSettings::DescribeShowcaseLevels =
        [](GameSettings& settings, Fields& fields) { fields("_showcaseLevelsConfig", settings.ShowcaseLevelsConfig); },
    true);

} // namespace

void ShowcaseLevelData::Describe(Fields& fields) {
    fields("Name", Name);
    fields("LevelPath", LevelPath);
    fields("UsedLabels", UsedLabels);
}

bool ShowcaseLevelData::IsValid() const {
    return !Text::IsBlank(Name) && !Text::IsBlank(LevelPath) && !UsedLabels.empty();
}

void ShowcaseLevelsConfig::Describe(Fields& fields) {
    fields("_showcaseLevels", _showcaseLevels);
    fields("_type", _type);
    fields("_duration", _duration);
}

std::vector<std::string> ShowcaseLevelsConfig::GetLevelNamesList() const {
    std::vector<std::string> names;
    // Names are listed without a validity check, so a listed name can still give null when its
    // level is requested.
    for (const ShowcaseLevelData& entry : _showcaseLevels)
        names.push_back(entry.Name);
    return names;
}

std::shared_ptr<LevelData> ShowcaseLevelsConfig::GetLevelDataForShowcaseLevel(std::string_view levelName) const {
    const auto entry = std::ranges::find(_showcaseLevels, levelName, &ShowcaseLevelData::Name);
    // AddShowcaseLevel refuses invalid entries, but those read through Describe have not passed
    // that check, so it is repeated here.
    if (entry == _showcaseLevels.end() || !entry->IsValid()) return nullptr;
    return std::make_shared<LevelData>(LevelData{.Name = entry->Name,
                                                 .Type = _type,
                                                 .DurationInSeconds = _duration,
                                                 .JsonFilePath = ProcessLevelPath(entry->LevelPath),
                                                 .UsedLabels = entry->UsedLabels});
}

std::shared_ptr<LevelData> ShowcaseLevelsConfig::GetSpecialLevelData(const GameSettings& settings,
                                                                     std::string_view levelName) {
    const AssetRef<ShowcaseLevelsConfig>& showcase = settings.ShowcaseLevelsConfig;
    // Settings without a showcase config end the same way as an unknown name: an error in the log
    // and a null result.
    auto level = showcase ? showcase->GetLevelDataForShowcaseLevel(levelName) : nullptr;
    if (!level) Log::Error("Showcase Level {} not found!", levelName);
    return level;
}

void ShowcaseLevelsConfig::AddShowcaseLevel(const ShowcaseLevelData& showcaseLevelData) {
    if (!showcaseLevelData.IsValid()) return;
    // An entry with the same name is replaced where it stands, which keeps the order of the list
    // and leaves one entry per added name for the lookup to find.
    const auto entry = std::ranges::find(_showcaseLevels, showcaseLevelData.Name, &ShowcaseLevelData::Name);
    if (entry == _showcaseLevels.end())
        _showcaseLevels.push_back(showcaseLevelData);
    else
        *entry = showcaseLevelData;
}

std::string ShowcaseLevelsConfig::ProcessLevelPath(std::string_view levelPath) {
    // Entries may point into the development folder; the level data is given the production folder
    // in its place.
    return Text::Replace(levelPath, LevelData::DevFolderName, LevelData::ProdLevelFolderName);
}

} // namespace pitfold
