#pragma once

#include "game/backend/hosted/social/ILeaderboardParticipant.h"
#include "game/meta/template/online/OnlineFeatureRecords.h"

namespace pitfold {

class SocialEventPlayersData;

/// One battle as the backend computed it: every team in it and the players of the player's own team, each list best
/// first. Places are positions in these lists, from 0.
class TeamBattleDTO : public OnlineFeatureDTO {
public:
    class Team : public ILeaderboardParticipant {
    public:
        void Describe(Fields& fields);

        std::string Id() const override { return TeamId; }
        int Points() const override { return TeamBattleCollectedItems; }
        bool CanParticipate() const override { return true; }
        std::string Name() const override { return TeamName; }
        bool IsLocalPlayer() const override { return IsLocal; }
        bool SeasonPass() const override { return false; }
        std::string TeamLogoId() const override { return LogoId; }

        std::string TeamId;
        std::string TeamName;
        std::string LogoId;
        std::string Country;
        int Score = 0;
        int ActivityScore = 0;
        int TeamBattleCollectedItems = 0;
        int MembersCount = 0;
        /// On the copy of the player's own team that its board shows.
        bool IsLocal = false;
    };

    struct Player {
        void Describe(Fields& fields);
        std::shared_ptr<SocialEventPlayersData> ToSocialEventPlayersData() const;

        std::string PlayerId;
        std::string Name;
        std::string AvatarUrl;
        int Score = 0;
        int ActivityScore = 0;
        /// What the backend has counted of the player's items.
        int TeamBattleCollectedItems = 0;
        bool CanContribute = false;
    };

    void Describe(Fields& fields) override;

    /// The first entry with the player's id, exactly as written; null when there is none.
    const Player* GetLocalPlayer() const;
    std::optional<int> GetLocalPlayerRank() const;
    std::optional<int> GetTeamRank(const std::string& teamId) const;
    const Team* FindTeam(const std::string& teamId) const;

    std::string Id;
    std::string SeedTeamId;
    std::vector<Team> Teams;
    int SeedTeamRank = 0;
    int SeedTeamActivityScore = 0;
    std::vector<Player> Players;
    bool IsExperimental = false;
    // Set by the client when the answer says that the player's team has just joined the battle.
    bool IsFirstMember = false;
    int SeedPlayerActivityScore = 0;
};

/// The body of the backend's answer, and its status.
struct TeamBattleDataResponse {
    void Describe(Fields& fields);
    /// As the template reads it; null when the answer carries no battle.
    std::shared_ptr<OnlineFeatureDataResponse> ToFeatureResponse() const;
    /// Of a body, whatever its status: a 201 answer with a battle makes the player its team's first member. Null
    /// when nothing arrived.
    /// `urlPath` names the request in the line that tells of an answer that cannot be read.
    static std::shared_ptr<OnlineFeatureDataResponse> Read(std::optional<int> status, const std::string& body,
                                                           std::string_view urlPath = {});

    std::string Error;
    std::string Reason;
    std::string EventId;
    std::optional<int> StatusCode;
    std::shared_ptr<TeamBattleDTO> TeamBattleObject;
};

} // namespace pitfold
