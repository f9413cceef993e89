#pragma once

#include "game/progression/LevelPackData.h"

namespace pitfold {

/// What the rest of the game asks about packs and the coming levels. A pack that does not exist is null.
class IProgressionService {
public:
    virtual ~IProgressionService() = default;

    virtual const LevelPackList& CoreLevelPacks() const = 0;
    virtual bool IsActivePackCorePack() const = 0;
    /// The player is in an endless pack, or replays a core pack.
    virtual bool IsActiveLevelEndlessLoop() const = 0;
    virtual std::shared_ptr<LevelData> GetActiveLevelData() const = 0;
    /// The current level alone, or the levels from it to one past `playerLevel`; empty for a completed level.
    virtual std::vector<std::shared_ptr<LevelData>> GetLevelDatasForecast(int playerLevel) const = 0;
    virtual std::shared_ptr<LevelPackData> GetActivePack() const = 0;
    virtual std::shared_ptr<LevelPackData> GetLastUnlockedCorePack() const = 0;
    virtual std::shared_ptr<LevelPackData> GetLastPlayedCorePack() const = 0;
    virtual std::shared_ptr<LevelPackData> GetNextInOrderCorePack(std::string_view packId) const = 0;
    virtual std::shared_ptr<LevelPackData> GetPrecedingCorePack(std::string_view packId) const = 0;
    virtual bool IsPackUnlocked(const std::shared_ptr<LevelPackData>& pack) const = 0;
    virtual bool IsPackUnlocked(std::string_view packId) const = 0;
    virtual bool IsPackReleased(const std::shared_ptr<LevelPackData>& pack) const = 0;
    virtual bool IsPackReleased(std::string_view packId) const = 0;
    virtual std::shared_ptr<LevelPackData> GetCorePack(std::string_view packId) const = 0;
    virtual std::shared_ptr<LevelPackData> GetEndlessPack(std::string_view packId) const = 0;
    /// -1 when it is not a core pack.
    virtual int GetCorePackIndex(std::string_view packId) const = 0;
    virtual std::shared_ptr<LevelPackData> GetPack(std::string_view packId) const = 0;
    /// The newest released endless pack; throws when there is none.
    virtual std::shared_ptr<LevelPackData> GetPlayableEndlessLevelPack() const = 0;
};

} // namespace pitfold
