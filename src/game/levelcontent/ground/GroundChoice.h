#pragma once

#include "game/levelcontent/ground/GroundData.h"
#include "game/progression/layout/LevelRecords.h"

namespace pitfold {

class GroundShapePresetList;

/// Decides which document a level's ground comes from: its own, the preset that it names, or the preset of its grid.
class GroundChoice {
public:
    GroundChoice(const GroundShapePresetList& shapes, std::string levelJsonDataPath, std::string_view grid);

    /// Each thing that is wrong is logged under a letter of its own. Empty when nothing usable is left.
    GroundData::Elements ElementsFor(const std::optional<GroundConfig>& config) const;

private:
    GroundData::Elements FromGrid() const;
    GroundData::Elements FromDocument(const std::string& json) const;
    /// Empty when the preset is missing or has no document.
    std::string PresetJson(std::string_view id) const;
    std::optional<GroundData> Read(const std::string& json, char failureCase) const;
    GroundData::Elements ReadElements(const std::string& json, char failureCase) const;
    void Report(char failureCase) const;

    const GroundShapePresetList& _shapes;
    std::string _levelJsonDataPath;
    std::string _grid;
};

} // namespace pitfold
