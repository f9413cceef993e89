#pragma once

#include "core/object/Object.h"
#include "game/progression/ILevelsSource.h"
#include "game/progression/IProgressionService.h"

namespace pitfold {

class IPlayerProgression;
class ITime;

enum class PackProgressionResult {
    StayInCurrentPack,
    MoveToEndlessPack,
    MoveToLastUnlockedCorePack,
    MoveToLastUnlockedCorePackAsEndless,
    MoveToNextUnlockedCorePack,
};

/// Decides which level comes next. Core packs are played once each, in order; when none is left, the endless pack and
/// the last core pack take turns until a new one unlocks.
class ProgressionService final : public Service, public IProgressionService {
public:
    /// Created on first use.
    static const std::shared_ptr<ProgressionService>& Instance();
    /// The source of the service that was constructed last.
    static inline std::shared_ptr<ILevelsSource> LevelsSource;

    ProgressionService(std::shared_ptr<ITime> time, std::shared_ptr<ILevelsSource> levelsSource,
                       std::shared_ptr<IPlayerProgression> playerProgression);

    /// Loads the packs, once, and puts a player without any progress into the first.
    Task<> Initialize();
    /// Records a won level, and moves on to another pack when that is due.
    void UpdatePackProgression();
    PackProgressionResult GetNextPackProgressionResult(int playerLevel, int levelInPack,
                                                       const LevelPackData& activePack) const;

    const LevelPackList& CoreLevelPacks() const override;
    bool IsActivePackCorePack() const override;
    bool IsActiveLevelEndlessLoop() const override;
    std::shared_ptr<LevelData> GetActiveLevelData() const override;
    std::vector<std::shared_ptr<LevelData>> GetLevelDatasForecast(int playerLevel) const override;
    std::shared_ptr<LevelPackData> GetActivePack() const override;
    std::shared_ptr<LevelPackData> GetLastUnlockedCorePack() const override;
    std::shared_ptr<LevelPackData> GetLastPlayedCorePack() const override;
    std::shared_ptr<LevelPackData> GetNextInOrderCorePack(std::string_view packId) const override;
    std::shared_ptr<LevelPackData> GetPrecedingCorePack(std::string_view packId) const override;
    bool IsPackUnlocked(const std::shared_ptr<LevelPackData>& pack) const override;
    bool IsPackUnlocked(std::string_view packId) const override;
    bool IsPackReleased(const std::shared_ptr<LevelPackData>& pack) const override;
    bool IsPackReleased(std::string_view packId) const override;
    std::shared_ptr<LevelPackData> GetCorePack(std::string_view packId) const override;
    std::shared_ptr<LevelPackData> GetEndlessPack(std::string_view packId) const override;
    int GetCorePackIndex(std::string_view packId) const override;
    std::shared_ptr<LevelPackData> GetPack(std::string_view packId) const override;
    std::shared_ptr<LevelPackData> GetPlayableEndlessLevelPack() const override;

    bool IsPackUnlocked(const std::shared_ptr<LevelPackData>& pack, int playerLevel) const;
    std::shared_ptr<LevelPackData> GetLastUnlockedCorePackAssumingLevel(int level) const;
    /// The core pack after `startFromPack`, if it is unlocked at that level.
    std::shared_ptr<LevelPackData> GetNextCorePack(std::string_view startFromPack, int assumePlayerLevel) const;
    std::shared_ptr<LevelPackData> GetLegacyEndlessLevelPack() const;

private:
    PackProgressionResult Decide(int playerLevel, int levelInPack, const LevelPackData& activePack,
                                 const std::shared_ptr<LevelPackData>& lastPlayed) const;
    std::shared_ptr<LevelPackData> PackToMoveTo(PackProgressionResult result, int level,
                                                const std::shared_ptr<LevelPackData>& lastPlayed) const;

    std::shared_ptr<ITime> _time;
    std::shared_ptr<ILevelsSource> _levelsSource;
    std::shared_ptr<IPlayerProgression> _playerProgression;
    bool _isInitialized = false;
};

} // namespace pitfold
