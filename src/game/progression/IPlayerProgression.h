#pragma once

#include "core/object/Event.h"

namespace pitfold {

struct DynamicDifficultyPlayerData;
struct LevelPackData;
struct PackBasedProgressionData;

/// How far the player has come: the number of completed levels, and an entry for each pack entered.
class IPlayerProgression {
public:
    virtual ~IPlayerProgression() = default;

    virtual int CompletedLevels() const = 0;
    /// The number of the level now being played.
    int CurrentLevel() const { return CompletedLevels() + 1; }
    /// Raised with the new number of coins and the change.
    virtual Event<int, int>& OnCoinsChanged() const = 0;
    virtual int Coins() const = 0;
    /// Oldest first. An endless pack's entry can only be the last.
    virtual const std::vector<PackBasedProgressionData>& ProgressionData() const = 0;
    virtual DynamicDifficultyPlayerData& DynamicDifficultyData() const = 0;
    /// The newest entry, and the one before it (the newest again if there is none). Both throw without any entry.
    virtual const PackBasedProgressionData& ActivePackProgression() const = 0;
    virtual const PackBasedProgressionData& PreviousPackProgression() const = 0;
    virtual bool HasProgressionForPack(std::string_view packId) const = 0;

    virtual void CompleteCurrentLevel(const LevelPackData& currentPack, bool forceFinishPack) = 0;
    virtual void SetActivePack(const std::string& newPackId, bool newPackIsCorePack, bool activePackIsCorePack) = 0;
    /// Gives a player without any progress an entry for that pack.
    virtual void Initialize(const std::string& initialPackId) = 0;
};

} // namespace pitfold
