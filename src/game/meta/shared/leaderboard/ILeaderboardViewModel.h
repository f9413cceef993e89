#pragma once

#include "engine/ui/Sprite.h"
#include "game/backend/hosted/social/ILeaderboardParticipant.h"
#include "game/config/LeaderboardConfig.h"

namespace pitfold {

using LeaderboardParticipants = std::vector<std::shared_ptr<ILeaderboardParticipant>>;

/// What a leaderboard list shows. Positions count from 0 in display order; a row shows its position + 1.
class ILeaderboardViewModel {
public:
    virtual ~ILeaderboardViewModel() = default;

    /// Entry i holds what position i wins; the entries' own ranks are not read.
    virtual const std::vector<LeaderboardRankConfig>& LeaderboardRewards() const = 0;
    /// Best first, the player included.
    virtual LeaderboardParticipants CurrentEntryParticipants() const = 0;
    virtual std::string MyParticipantId() const = 0;
    /// The player's own record, which the player's row shows in place of the list entry. May be null.
    virtual std::shared_ptr<ILeaderboardParticipant> PlayerMetaEventParticipant() const = 0;
    /// Where the player was last shown.
    virtual int LastKnownLeaderboardPlayerRank() const = 0;
    /// Once over, no climb is animated any more.
    virtual bool IsEventFinished() const = 0;
};

/// What one row is filled with.
struct LeaderboardParticipantInfo {
    std::shared_ptr<ILeaderboardParticipant> ParticipantData;
    int Rank = 0;
    AssetRef<Sprite> RankSprite;
    AssetRef<Sprite> BackgroundSprite;
};

} // namespace pitfold
