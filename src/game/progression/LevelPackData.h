#pragma once

#include "game/progression/LevelData.h"

namespace pitfold {

class DateTime;

/// A themed run of levels. Passed around as a `shared_ptr`.
struct LevelPackData {
    void Describe(Fields& fields);

    int LevelCount() const { return int(LevelDatas.size()); }
    /// In UTC; the earliest date there is when `UnlockDate` is empty or unreadable.
    DateTime ReleaseDate() const;

    std::string PackId;
    /// How many levels must be completed first.
    int UnlockLevel = 0;
    std::string UnlockDate;
    /// The key of the pack's sprite.
    std::string Icon;
    std::vector<std::shared_ptr<LevelData>> LevelDatas;
};

using LevelPackList = std::vector<std::shared_ptr<LevelPackData>>;

/// The root of the progression document.
struct LevelPackConfig {
    void Describe(Fields& fields);

    std::string ConfigName;
    LevelPackList CoreLevelPacks;
    LevelPackList EndlessLevelPacks;
};

} // namespace pitfold
