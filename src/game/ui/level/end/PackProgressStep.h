#pragma once

#include "game/progression/LevelPackData.h"

namespace pitfold {

class IProgressionService;
class PlayerState;

/// The step towards the next pack that the level just won has made.
struct PackProgressStep {
    /// Nothing when no new pack lies ahead: in the endless packs, in a replayed one, or before the next is released.
    static std::optional<PackProgressStep> Of(PlayerState& player, const IProgressionService& progression);

    float FractionBefore() const { return float(Done - 1) / float(Total); }
    float Fraction() const { return float(Done) / float(Total); }
    bool UnlocksNextPack() const { return Done == Total; }

    std::shared_ptr<LevelPackData> NextPack;
    int Done = 0;
    int Total = 1;
};

} // namespace pitfold
