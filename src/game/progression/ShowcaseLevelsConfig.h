#pragma once

#include "engine/assets/Assets.h"

namespace pitfold {

class GameSettings;
struct LevelData;

struct ShowcaseLevelData {
    void Describe(Fields& fields);
    bool IsValid() const;

    std::string Name;
    /// As the level creator wrote it.
    std::string LevelPath;
    std::vector<std::string> UsedLabels;
};

/// Levels outside every pack, for showing the game off; they are played by name.
class ShowcaseLevelsConfig : public Asset {
public:
    void Describe(Fields& fields) override;

    const std::vector<ShowcaseLevelData>& ShowcaseLevels() const { return _showcaseLevels; }
    std::vector<std::string> GetLevelNamesList() const;
    /// Null when the name is unknown or its entry is incomplete.
    std::shared_ptr<LevelData> GetLevelDataForShowcaseLevel(std::string_view levelName) const;
    /// Replaces the entry of the same name, if there is one. An incomplete entry is ignored.
    void AddShowcaseLevel(const ShowcaseLevelData& showcaseLevelData);
    /// The level of that name among the settings' showcase levels; null, and logged, when there is none.
    static std::shared_ptr<LevelData> GetSpecialLevelData(const GameSettings& settings, std::string_view levelName);
    /// Maps the level creator's folder to the shipped one.
    static std::string ProcessLevelPath(std::string_view levelPath);

private:
    std::vector<ShowcaseLevelData> _showcaseLevels;
    std::string _type = "normal";
    int _duration = 9999;
};

} // namespace pitfold
