#pragma once

#include "core/data/Fields.h"
#include "game/backend/hosted/social/ILeaderboardParticipant.h"

namespace pitfold {

/// One participant of a leaderboard or race. Dates are in `DateTime`'s binary form.
class SocialEventPlayersData final : public ILeaderboardParticipant {
public:
    std::string Id() const override { return id; }
    int Points() const override { return Score; }
    bool CanParticipate() const override { return _canParticipate; }
    std::string Name() const override { return Nickname; }
    bool IsLocalPlayer() const override { return _isLocalPlayer; }
    bool SeasonPass() const override { return HasSeasonPass; }
    std::string TeamLogoId() const override { return TeamEmblemId; }

    /// These two are neither saved nor copied.
    void SetCanParticipate(bool value) { _canParticipate = value; }
    void SetIsLocalPlayer(bool value) { _isLocalPlayer = value; }

    std::shared_ptr<SocialEventPlayersData> CreateCopy() const;
    std::string ToString() const;
    void Describe(Fields& fields);

    std::string id;
    std::string Nickname;
    int Score = 0;
    std::string AvatarPicture;
    std::string AvatarFrame;
    /// An archetype's key, or a level of the session-based opponents.
    int BotDifficulty = 0;
    int64_t EndDate = 0;
    /// When the score was last brought up to date.
    int64_t LastConnexion = 0;
    int Order = 0;
    std::string TeamName;
    std::string TeamEmblemId;
    int PointVariance = 0;
    bool HasSeasonPass = false;

private:
    bool _isLocalPlayer = false;
    bool _canParticipate = false;
};

using SocialEventPlayers = std::vector<std::shared_ptr<SocialEventPlayersData>>;
/// Finishing touches for a new list of participants.
using BotsProcessors = std::vector<std::function<void(SocialEventPlayers&)>>;

/// A competition held on the device. Dates are in `DateTime`'s binary form.
struct SocialEventData {
    /// The values of `BotsVersion`; any other acts as the first.
    static constexpr int ArchetypeBots = 1;
    static constexpr int SessionBots = 2;
    static constexpr int FeatureBots = 5;

    std::string Id;
    int64_t EndDate = 0;
    int64_t LastUpdate = 0;
    int Seed = 0;
    int64_t StartDate = 0;
    int LevelForBots = 0;
    int LocalPlayerScore = 0;
    /// Stays on the device, but for the star tournament's board, which goes up with its event.
    SocialEventPlayers PlayersData;
    int BotsVersion = ArchetypeBots;

    void Describe(Fields& fields);
    void OnAfterRead();
};

} // namespace pitfold
