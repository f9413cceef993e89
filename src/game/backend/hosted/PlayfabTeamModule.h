#pragma once

#include "engine/scene/Component.h"
#include "game/backend/hosted/IPlayfabTeam.h"
#include "game/backend/hosted/records/GroupDBEntry.h"

namespace pitfold {

/// The player's team and every other team seen in this run, and all that a player does with teams: find, found,
/// change, join and leave one, manage its members, and give and take lives. Every change of the player's team goes
/// through here, so that the features hear of it.
class PlayfabTeamModule : public Component, public IPlayfabTeam {
public:
    static constexpr const char* TeamExperimentCustomUserAttribute = "team_test_group_id";
    static constexpr int MaxPendingLives = 15;
    /// Members of a team's profile are fetched this many at a time.
    static constexpr size_t ProfileBatchSize = 25;

    /// Once, from the manager: the page's countdowns follow the manager's clock.
    void Initialize();

    /// Finds the player's team, once a run. With members, `onComplete` runs twice: at once, and when their profiles
    /// are in. It does not run while offline or while a preload is under way.
    void Preload(Action onComplete = {});
    /// Whether the player's level has reached teams.
    bool CanPreload() const;
    /// Teams are reachable: online, and at the level of teams.
    bool AreTeamsAvailable() const;
    /// Asks again up to five times at once before giving up; `onComplete` runs once either way. The callbacks of
    /// these requests are `owner`'s: the module still takes in the answer once it has ended, but calls nobody back.
    void GetCurrentTeam(Owner owner, Action onComplete, int retryCount = 0);
    void RefreshTeamEntry(Action onComplete) override;

    /// `paidCoins` come back when no team is founded.
    void CreateTeam(std::string teamName, std::string description, std::string logoId, bool isClosed,
                    int requiredLevel, int paidCoins = 0);
    void UpdateTeam(std::string id, std::string logoId, std::string description, bool isClosed, int requiredLevel);
    void JoinTeam(Owner owner, std::string teamId, Action onSuccess, Action onCancel);
    void LeaveTeam(Owner owner, Action onSuccess, Action onCancel);
    void KickMember(std::string id);
    void PromoteMember(std::string id);
    void DemoteMember(std::string id);

    /// Fill `SearchTeams`: suggestions for the player's country, or the teams whose names hold `search`.
    void ListRandomTeams();
    void ListAvailableTeams(std::string search);
    /// The team's members into `TeamMemberInfos`, with their profiles; `onComplete` runs once, also on a failure.
    void LoadTeamMemberList(Owner owner, std::string groupId, Action onComplete);

    /// The life exchange.
    void SendLifeRequest();
    /// One gift at a time; `customPlayerId` names a particular player instead of answering a request on the chat.
    /// `onNotGiven` runs when the gift was dropped or failed.
    void GiftLife(Owner owner, std::string messageUniqId, std::string authorId, std::string customPlayerId = {},
                  Action onNotGiven = {});
    void ShowPendingLives();
    void ClosePendingLives();
    /// `onComplete` runs once, also on a failure.
    void DownloadLifeGift(Action onComplete);
    void PreloadPendingLives();
    void AcceptLife(std::string id, bool saveStates);
    /// Banks the lives that these team mates gave, up to `MaxPendingLives`.
    void ClaimPendingLives(std::vector<std::string> ids);

    void OpenTeams();
    void CloseTeams();
    /// Forgets the teams of this run; the saved team stays.
    void CleanTeamCache();

    /// The player's team, by the saved id; null when it is not known in this run.
    const GroupDBEntry* GetPreloadedPlayerTeam() const;
    static int GetTeamExperimentStatus();

    bool IsPreloading = false;
    bool IsPreloaded = false;
    /// The player's team as last learnt in this run; absent without one.
    std::optional<std::string> TeamId;
    GroupRole TeamRole = GroupRole::None;
    /// The last suggestions or search results, in the services' order.
    std::vector<std::string> SearchTeams;
    /// Every team seen in this run, by id.
    std::map<std::string, GroupDBEntry> TeamInfos;
    /// Member ids by team, in the team's order.
    std::map<std::string, std::vector<std::string>> TeamMemberInfos;

private:
    void OnCurrentTeam(const Json& answer, const Action& onComplete);
    void RefreshTimers();
    void RefundTeamPrice(int paidCoins);
    void SetTeamData(const std::string& groupId, const std::string& displayName, const std::string& logoId,
                     SetTeamDataMode mode);
    void ProcessTeamLeave(bool updateUI);
    void ChangeRole(std::string id, int newRole, const char* action);
    void FillSearchList(const Json& answer);
    void FetchProfiles(std::vector<std::pair<std::string, GroupRole>> members, Action onComplete);
    void OnProfileBatch(const std::vector<std::pair<std::string, GroupRole>>& members, const Action& onComplete);
    void OnGiftSent(const Json& answer, const std::string& messageUniqId, const std::string& customPlayerId);
    /// Pays the lives given that the services count and this device has not paid: a gift is on their books before its
    /// reward is on disk, and a crash in between is paid at the next start.
    void SettleGivenLives();
    void PayGivenLives(int count);

    static Task<> ClaimAsync(std::vector<std::string> ids);
    static Task<> AcceptAsync(std::string id, bool saveStates);

    int _batchRequestCount = 0;
    int _batchProfilesReceivedCount = 0;
    bool _giftLifeRequestRunning = false;
};

} // namespace pitfold
