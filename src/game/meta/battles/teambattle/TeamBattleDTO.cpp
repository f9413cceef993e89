/*
 * Turns the backend's team-battle answer into typed records and finds players and teams in it.
 * TeamBattleDataResponse::Read parses a body, adds the HTTP status, marks the battle when a 201
 * shows that the team has just joined, and hands the result on through ToFeatureResponse. The
 * Describe methods map fields to the names used in the JSON. The lookups on TeamBattleDTO share
 * one search, so a rank is a position from 0 and the pointers they give lead into the battle's own
 * vectors.
 */
#include "game/meta/battles/teambattle/TeamBattleDTO.h"

#include "game/backend/hosted/social/SocialEventData.h"
#include "game/meta/battles/teambattle/TeamBattleServices.h"
#include "game/save/identity/IPlayerIdentity.h"

namespace pitfold {
namespace {

constexpr int Created = 201;

template <class Entry, class Match>
std::optional<int> PositionOf(const std::vector<Entry>& entries, Match match) {
    // The first match wins if an id occurs twice; a match in the third entry gives 2.
    const auto found = std::ranges::find_if(entries, match);
    if (found == entries.end()) return std::nullopt;
    return int(found - entries.begin());
}

std::string LocalPlayerId() {
    return TeamBattleServices::Identity() ? TeamBattleServices::Identity()->GetPlayerId() : std::string();
}

} // namespace

REGISTER_TYPE(TeamBattleDTO);

// The key "Name" fills TeamName, since Name is already a method of this class. IsLocal is not
// listed: the client sets it on its own copy.
void TeamBattleDTO::Team::Describe(Fields& fields) {
    fields("TeamId", TeamId);
    fields("Name", TeamName);
    fields("LogoId", LogoId);
    fields("Country", Country);
    fields("Score", Score);
    fields("ActivityScore", ActivityScore);
    fields("TeamBattleCollectedItems", TeamBattleCollectedItems);
    fields("MembersCount", MembersCount);
}

void TeamBattleDTO::Player::Describe(Fields& fields) {
    fields("PlayerId", PlayerId);
    fields("Name", Name);
    fields("AvatarUrl", AvatarUrl);
    fields("Score", Score);
    fields("ActivityScore", ActivityScore);
    fields("TeamBattleCollectedItems", TeamBattleCollectedItems);
    fields("CanContribute", CanContribute);
}

// The entry's Score takes the battle's item count, not this player's own Score, so boards built
// from these entries rank by items.
std::shared_ptr<SocialEventPlayersData> TeamBattleDTO::Player::ToSocialEventPlayersData() const {
    auto entry = std::make_shared<SocialEventPlayersData>();
    entry->id = PlayerId;
    entry->Nickname = Name;
    entry->AvatarPicture = AvatarUrl;
    entry->Score = TeamBattleCollectedItems;
    entry->SetCanParticipate(CanContribute);
    return entry;
}

// IsFirstMember and SeedPlayerActivityScore are not listed, so a newly read battle starts without
// them. Read sets them on a 201, and TeamBattleLogicService carries them over to later answers.
void TeamBattleDTO::Describe(Fields& fields) {
    OnlineFeatureDTO::Describe(fields);
    fields("Id", Id);
    fields("SeedTeamId", SeedTeamId);
    fields("Teams", Teams, Mark::Replace);
    fields("SeedTeamRank", SeedTeamRank);
    fields("SeedTeamActivityScore", SeedTeamActivityScore);
    fields("Players", Players, Mark::Replace);
    fields("IsExperimental", IsExperimental);
}

// The pointer leads into Players and is lost once that vector is changed or the battle is
// released.
const TeamBattleDTO::Player* TeamBattleDTO::GetLocalPlayer() const {
    const std::optional<int> rank = GetLocalPlayerRank();
    return rank ? &Players[size_t(*rank)] : nullptr;
}

std::optional<int> TeamBattleDTO::GetLocalPlayerRank() const {
    const std::string me = LocalPlayerId();
    return PositionOf(Players, [&](const Player& player) { return player.PlayerId == me; });
}

std::optional<int> TeamBattleDTO::GetTeamRank(const std::string& teamId) const {
    return PositionOf(Teams, [&](const Team& team) { return team.TeamId == teamId; });
}

const TeamBattleDTO::Team* TeamBattleDTO::FindTeam(const std::string& teamId) const {
    const std::optional<int> rank = GetTeamRank(teamId);
    return rank ? &Teams[size_t(*rank)] : nullptr;
}

void TeamBattleDataResponse::Describe(Fields& fields) {
    fields("Error", Error);
    fields("Reason", Reason);
    fields("EventId", EventId);
    fields("TeamBattleObject", TeamBattleObject);
}

// Makes an object even when TeamBattleObject is null, so that an error or a bare status still
// reaches the caller.
std::shared_ptr<OnlineFeatureDataResponse> TeamBattleDataResponse::ToFeatureResponse() const {
    return std::make_shared<OnlineFeatureDataResponse>(
        OnlineFeatureDataResponse{Error, Reason, EventId, StatusCode, TeamBattleObject});
}

std::shared_ptr<OnlineFeatureDataResponse>
TeamBattleDataResponse::Read(std::optional<int> status, const std::string& body, std::string_view urlPath) {
    TeamBattleDataResponse response;
    bool parsed = false;
    try {
        const Json json = Json::Parse(body);
        if (!json.IsObject()) throw std::invalid_argument("the answer is not an object");
        // If this throws, response keeps its default fields, and the code below goes on with the
        // status alone.
        response = FromJson<TeamBattleDataResponse>(json);
        parsed = true;
    } catch (const std::exception& error) {
        // Only an answer that says it succeeded is expected to hold the battle; the others are told by their status.
        if (status && *status / 100 == 2)
            Log::Warning("{} API failed to deserialize response - {} with exception: {}", urlPath, body, error.what());
    }
    // An answer without a body still says, by its status, whether the battle is gone.
    if (!parsed && !status) return nullptr;
    // The status is not part of the body, so it is set after parsing, which replaces the whole
    // response.
    response.StatusCode = status;
    // An absent status never equals 201, so an answer without one leaves the battle unmarked.
    if (status == Created && response.TeamBattleObject) {
        TeamBattleDTO& battle = *response.TeamBattleObject;
        battle.IsFirstMember = true;
        const TeamBattleDTO::Player* me = battle.GetLocalPlayer();
        battle.SeedPlayerActivityScore = me ? me->ActivityScore : 0;
    }
    return response.ToFeatureResponse();
}

} // namespace pitfold
