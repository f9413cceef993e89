#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// One participant of a leaderboard or race. Dates are as `DateTime::ToBinary` packs them.
struct SocialEventPlayersData {
    std::string id;
    std::string Nickname;
    int Score = 0;
    std::string AvatarPicture;
    std::string AvatarFrame;
    int BotDifficulty = 0;
    int64_t EndDate = 0;
    int64_t LastConnexion = 0;
    int Order = 0;
    std::string TeamName;
    std::string TeamEmblemId;
    int PointVariance = 0;
    bool HasSeasonPass = false;
    /// This and the next are never saved.
    bool IsLocalPlayer = false;
    bool CanParticipate = false;

    /// Of the saved fields.
    std::shared_ptr<SocialEventPlayersData> CreateCopy() const;
    std::string ToString() const;

    void Describe(Fields& fields);
};

/// One timed competition. Dates are as `DateTime::ToBinary` packs them.
struct SocialEventData {
    std::string Id;
    int64_t EndDate = 0;
    int64_t LastUpdate = 0;
    int Seed = 0;
    int64_t StartDate = 0;
    int LevelForBots = 0;
    int LocalPlayerScore = 0;
    /// 1 and 2 are the social events module's own opponents; with 5 the feature brings its own.
    int BotsVersion = 1;
    std::vector<std::shared_ptr<SocialEventPlayersData>> PlayersData;

    void OnAfterRead() { std::erase(PlayersData, nullptr); }
    void Describe(Fields& fields);
};

} // namespace pitfold
