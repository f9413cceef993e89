#pragma once

#include "game/backend/hosted/social/SocialEventData.h"
#include "game/meta/battles/teambattle/TeamBattleModel.h"
#include "game/meta/shared/leaderboard/ILeaderboardViewModel.h"
#include "game/meta/shared/leaderboard/UILeaderboard.h"

namespace pitfold {

/// The players of the player's team by their items. While the device has counted more than the backend has heard
/// of, the player's row shows the device's count, in the place that it earns.
class TeamBattlePlayerLeaderboardViewModel final : public ILeaderboardViewModel {
public:
    TeamBattlePlayerLeaderboardViewModel(std::shared_ptr<TeamBattleModel> model, const TeamBattleDTO& battle);

    const std::vector<LeaderboardRankConfig>& LeaderboardRewards() const override;
    LeaderboardParticipants CurrentEntryParticipants() const override { return _participants; }
    std::string MyParticipantId() const override { return _myId; }
    std::shared_ptr<ILeaderboardParticipant> PlayerMetaEventParticipant() const override { return _me; }
    int LastKnownLeaderboardPlayerRank() const override;
    bool IsEventFinished() const override { return _model->IsEventFinished(); }
    /// Keeps the place that the player was last shown at.
    void CacheLeaderboardRank(int rank);

private:
    std::shared_ptr<TeamBattleModel> _model;
    std::string _myId;
    LeaderboardParticipants _participants;
    std::shared_ptr<SocialEventPlayersData> _me;
    std::optional<int> _rankInBattle;
};

/// The teams of the battle by their items, the player's own predicted in the same way.
class TeamBattleTeamLeaderboardViewModel final : public ILeaderboardViewModel {
public:
    TeamBattleTeamLeaderboardViewModel(std::shared_ptr<TeamBattleModel> model, const TeamBattleDTO& battle);

    const std::vector<LeaderboardRankConfig>& LeaderboardRewards() const override;
    LeaderboardParticipants CurrentEntryParticipants() const override { return _participants; }
    std::string MyParticipantId() const override { return _myId; }
    std::shared_ptr<ILeaderboardParticipant> PlayerMetaEventParticipant() const override { return _mine; }
    int LastKnownLeaderboardPlayerRank() const override;
    bool IsEventFinished() const override { return _model->IsEventFinished(); }
    void CacheLeaderboardRank(int rank);
    /// The team's place in the battle as the backend gave it, from 0; 0 when it is not there.
    int LeaderboardPlayerRank() const { return _rankInBattle; }

private:
    std::shared_ptr<TeamBattleModel> _model;
    std::string _myId;
    LeaderboardParticipants _participants;
    std::shared_ptr<TeamBattleDTO::Team> _mine;
    int _rankInBattle = 0;
};

/// Where an entry of `score` items goes in a list best first: before every entry that has no more.
template <class Entry, class Items>
size_t FindInsertIndex(const std::vector<Entry>& list, int score, Items items) {
    const auto found = std::ranges::find_if(list, [&](const Entry& entry) { return items(entry) <= score; });
    return size_t(found - list.begin());
}

/// The team's players, with a line above those who have brought nothing yet and one above those who cannot take part.
class UITeamBattlePlayerLeaderboard final : public UILeaderboard {
public:
    void Describe(Fields& fields) override;
    void Initialize(std::shared_ptr<ILeaderboardViewModel> viewModel, bool animateRankChangeImmediately,
                    std::function<void(int)> cacheRank = {}) override;

protected:
    Task<> OnFixedScrollParticipantsGeneratedAsync() override;
    Task<> OnAnimatePlayerRankChangeStartedAsync() override;
    Task<> OnAnimatePlayerRankChangeFinishedAsync() override;

private:
    Task<> RefreshLabels();
    void HideLabels();

    Ref<Node> _noContributionLabel;
    Ref<Node> _noParticipationLabel;
};

} // namespace pitfold
