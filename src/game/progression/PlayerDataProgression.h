#pragma once

#include "game/progression/IPlayerProgression.h"

namespace pitfold {

/// The progression in the saved player state. It holds nothing itself, so every instance behaves alike.
class PlayerDataProgression final : public IPlayerProgression {
public:
    static const std::shared_ptr<PlayerDataProgression>& Instance();

    /// 0 while no save game is open, like `Coins`. Everything else needs one.
    int CompletedLevels() const override;
    Event<int, int>& OnCoinsChanged() const override;
    int Coins() const override;
    const std::vector<PackBasedProgressionData>& ProgressionData() const override;
    DynamicDifficultyPlayerData& DynamicDifficultyData() const override;
    const PackBasedProgressionData& ActivePackProgression() const override;
    const PackBasedProgressionData& PreviousPackProgression() const override;
    bool HasProgressionForPack(std::string_view packId) const override;
    /// Null when there is none. Valid until the entries change.
    const PackBasedProgressionData* GetProgressionForPack(std::string_view packId) const;

    void CompleteCurrentLevel(const LevelPackData& currentPack, bool forceFinishPack) override;
    void SetActivePack(const std::string& newPackId, bool newPackIsCorePack, bool activePackIsCorePack) override;
    void Initialize(const std::string& initialPackId) override;
};

} // namespace pitfold
