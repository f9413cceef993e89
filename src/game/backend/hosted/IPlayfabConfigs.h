#pragma once

#include "core/data/Fields.h"
#include "game/config/RewardsForward.h"

namespace pitfold {

/// A reward as remote configuration names it.
struct ServerRewardSettings {
    std::string Type;
    int Quantity = 0;

    static bool SequenceEquals(const std::vector<ServerRewardSettings>& a, const std::vector<ServerRewardSettings>& b) {
        return a == b;
    }
    std::string ToString() const;
    void Describe(Fields& fields);
    bool operator==(const ServerRewardSettings&) const = default;
};

/// Turns what the backend configures into the game's own terms, for a file that needs nothing more of the component.
/// `PlayfabConfigsModule` is the one on the scene.
class IPlayfabConfigs {
public:
    static constexpr const char* PoolLeaderboardEventKey = "pooledLeaderboard";

    /// The type must be a name in its exact case, or a number.
    static bool TryConvert(const ServerRewardSettings& serverReward, RewardSettings& reward);

protected:
    ~IPlayfabConfigs() = default;
};

} // namespace pitfold
