#pragma once

#include "core/async/Task.h"
#include "game/progression/LevelPackData.h"

namespace pitfold {

/// Supplies the packs. The lists are empty until a load has succeeded, and hold no null pack.
class ILevelsSource {
public:
    virtual ~ILevelsSource() = default;

    virtual const LevelPackList& CoreLevelPacks() const = 0;
    virtual const LevelPackList& EndlessLevelPacks() const = 0;
    virtual const std::string& ConfigName() const = 0;
    virtual Task<> Initialize() = 0;
};

} // namespace pitfold
