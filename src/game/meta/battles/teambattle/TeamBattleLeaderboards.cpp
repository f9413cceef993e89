/*
 * Builds the two boards of a battle, the players of the local team and the competing teams, and
 * the widget that shows the player board. Each view model takes its own copy of the backend's
 * entries when constructed, and with client prediction on it raises the local entry to what the
 * device has counted and moves it to its new place. The ranks last shown are kept in the battle's
 * saved record through KeepRank. The widget hides its two divider labels before a rebuild or rank
 * animation and places them again afterwards.
 */
#include "game/meta/battles/teambattle/TeamBattleLeaderboards.h"

#include "core/async/Wait.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/meta/battles/teambattle/TeamBattleServices.h"
#include "game/meta/shared/leaderboard/UILeaderboardParticipantItem.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"

namespace pitfold {
namespace {

int ItemsOf(const TeamBattleDTO::Player& player) {
    return player.TeamBattleCollectedItems;
}

int ItemsOfTeam(const TeamBattleDTO::Team& team) {
    return team.TeamBattleCollectedItems;
}

/// Takes the entry at `from` out and puts it back where its new count places it; gives that place.
template <class Entry, class Items>
size_t Reinsert(std::vector<Entry>& list, size_t from, Items items) {
    // The caller has already written the new count into this entry; the rest of the list must
    // still be sorted best first.
    Entry entry = std::move(list[from]);
    // The entry leaves the list before the search, so it is not compared with itself and the index
    // fits the shortened list. With 9, 7, 5 and a last entry raised to 7, the search stops at
    // index 1 and the result is 9, 7, 7, 5, the moved entry ahead of its equal.
    list.erase(list.begin() + std::ptrdiff_t(from));
    const size_t to = FindInsertIndex(list, items(entry), items);
    list.insert(list.begin() + std::ptrdiff_t(to), std::move(entry));
    return to;
}

// The member pointer picks which rank is written, so both boards share this code. Without a
// current event there is no record to write to, and the call does nothing.
void KeepRank(TeamBattleModel& model, int rank, int TeamBattleEventData::* field) {
    TeamBattleState& state = model.BattleState();
    if (state.CurrentEventId.empty()) return;
    state.CurrentBattle().get()->*field = rank;
    state.SetAsDirty();
}

} // namespace

TeamBattlePlayerLeaderboardViewModel::TeamBattlePlayerLeaderboardViewModel(std::shared_ptr<TeamBattleModel> model,
                                                                           const TeamBattleDTO& battle)
    : _model(std::move(model)) {
    _myId = TeamBattleServices::Identity() ? TeamBattleServices::Identity()->GetPlayerId() : std::string();
    // A copy, since prediction changes counts and order while the caller's battle must stay as the
    // backend gave it.
    std::vector<TeamBattleDTO::Player> players = battle.Players;
    const auto found = std::ranges::find(players, _myId, &TeamBattleDTO::Player::PlayerId);
    std::optional<size_t> position;
    if (found != players.end()) {
        position = size_t(found - players.begin());
        const std::shared_ptr<TeamBattleEventData> record =
            _model->BattleState().CurrentEventId.empty() ? nullptr : _model->BattleState().CurrentBattle();
        // Prediction only raises the count: with 4 from the backend and 7 on the device the row
        // shows 7, but with 9 from the backend it stays 9.
        if (_model->ShouldUseClientPrediction() && record && found->TeamBattleCollectedItems < record->CollectedItems.Current()) {
            Log::Info("TeamBattle: overriding player's score with local state - {} - {}", found->TeamBattleCollectedItems,
                      record->CollectedItems.Current());
            found->TeamBattleCollectedItems = record->CollectedItems.Current();
            // The position has to follow the move, because the row at that index is replaced by
            // _me below.
            position = Reinsert(players, *position, ItemsOf);
        }
    }
    for (const TeamBattleDTO::Player& player : players)
        _participants.push_back(player.ToSocialEventPlayersData());
    // Taken from the untouched battle, so this is the backend's place and not the predicted one.
    _rankInBattle = battle.GetLocalPlayerRank();

    const std::shared_ptr<SocialEventPlayersData> local = SocialEventManager::GetMainPlayerData();
    // Without main player data the list is still complete as the backend gave it, but _me stays
    // null.
    if (!local) return;
    _me = local->CreateCopy();
    _me->SetIsLocalPlayer(true);
    if (position) {
        const TeamBattleDTO::Player& me = players[*position];
        _me->Score = me.TeamBattleCollectedItems;
        _me->SetCanParticipate(me.CanContribute);
        // The list and _me now share one object, so the row on the board and
        // PlayerMetaEventParticipant cannot drift apart.
        _participants[*position] = _me;
    } else {
        // A player missing from the battle still gets a row, last in the list with 0 items and
        // marked as unable to take part, which the no-participation label looks for.
        _me->Score = 0;
        _me->SetCanParticipate(false);
        _participants.push_back(_me);
    }
}

const std::vector<LeaderboardRankConfig>& TeamBattlePlayerLeaderboardViewModel::LeaderboardRewards() const {
    return _model->BattleConfig().PlayerLeaderboardConfig.Config;
}

int TeamBattlePlayerLeaderboardViewModel::LastKnownLeaderboardPlayerRank() const {
    const TeamBattleState& state = _model->BattleState();
    // The rank kept in the record comes first; the backend's place is the fallback when the event
    // has no record, and 0 when the player is not in the battle either.
    if (const auto record = state.BattleData(state.CurrentEventId)) return record->LastKnownLeaderboardPlayerRank;
    return _rankInBattle.value_or(0);
}

void TeamBattlePlayerLeaderboardViewModel::CacheLeaderboardRank(int rank) {
    KeepRank(*_model, rank, &TeamBattleEventData::LastKnownLeaderboardPlayerRank);
}

TeamBattleTeamLeaderboardViewModel::TeamBattleTeamLeaderboardViewModel(std::shared_ptr<TeamBattleModel> model,
                                                                       const TeamBattleDTO& battle)
    : _model(std::move(model)) {
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    _myId = team ? team->TeamID : std::string();
    // Read before any prediction, so it stays the backend's place even if the team moves up below.
    _rankInBattle = battle.GetTeamRank(_myId).value_or(0);
    std::vector<std::shared_ptr<TeamBattleDTO::Team>> teams;
    for (const TeamBattleDTO::Team& entry : battle.Teams)
        teams.push_back(std::make_shared<TeamBattleDTO::Team>(entry));
    const auto found = std::ranges::find_if(teams, [&](const auto& entry) { return entry->TeamId == _myId; });
    if (found != teams.end()) {
        // _mine points at the same object as the list, so the local mark and the predicted count
        // below show in the row as well.
        _mine = *found;
        _mine->IsLocal = true;
        const TeamBattleDTO::Player* me = battle.GetLocalPlayer();
        const TeamBattleState& state = _model->BattleState();
        const auto record = state.BattleData(state.CurrentEventId);
        if (_model->ShouldUseClientPrediction() && me && record) {
            // Swaps the player's share as the backend knows it for the device's count. With a team
            // total of 100, 10 of them the player's, and 15 on the device, this gives 105; with 8
            // on the device it gives 98, and the total stays 100.
            const int predicted = record->CollectedItems.Current() + _mine->TeamBattleCollectedItems - me->TeamBattleCollectedItems;
            if (_mine->TeamBattleCollectedItems < predicted) {
                Log::Info("TeamBattle: overriding local player's team score with local state - {} - {}",
                          _mine->TeamBattleCollectedItems, predicted);
                _mine->TeamBattleCollectedItems = predicted;
                // The new place is not needed, as _mine holds the entry itself and not its index.
                // The iterator found must not be used after this.
                Reinsert(teams, size_t(found - teams.begin()),
                         [](const std::shared_ptr<TeamBattleDTO::Team>& entry) { return ItemsOfTeam(*entry); });
            }
        }
    }
    _participants.assign(teams.begin(), teams.end());
}

const std::vector<LeaderboardRankConfig>& TeamBattleTeamLeaderboardViewModel::LeaderboardRewards() const {
    return _model->BattleConfig().TeamLeaderboardConfig.Config;
}

int TeamBattleTeamLeaderboardViewModel::LastKnownLeaderboardPlayerRank() const {
    const TeamBattleState& state = _model->BattleState();
    if (const auto record = state.BattleData(state.CurrentEventId)) return record->LastKnownLeaderboardTeamRank;
    return _rankInBattle;
}

void TeamBattleTeamLeaderboardViewModel::CacheLeaderboardRank(int rank) {
    KeepRank(*_model, rank, &TeamBattleEventData::LastKnownLeaderboardTeamRank);
}

REGISTER_TYPE(UITeamBattlePlayerLeaderboard);

void UITeamBattlePlayerLeaderboard::Describe(Fields& fields) {
    UILeaderboard::Describe(fields);
    fields("noContributionLabel", _noContributionLabel);
    fields("noParticipationLabel", _noParticipationLabel);
}

void UITeamBattlePlayerLeaderboard::Initialize(std::shared_ptr<ILeaderboardViewModel> viewModel,
                                               bool animateRankChangeImmediately, std::function<void(int)> cacheRank) {
    // The labels go before the base rebuilds the board, as their places belong to the previous
    // list.
    HideLabels();
    UILeaderboard::Initialize(std::move(viewModel), animateRankChangeImmediately, std::move(cacheRank));
}

void UITeamBattlePlayerLeaderboard::HideLabels() {
    HideLabel(_noContributionLabel);
    HideLabel(_noParticipationLabel);
}

Task<> UITeamBattlePlayerLeaderboard::RefreshLabels() {
    // Both results are taken before they are combined: calling the second placement inside the ||
    // would skip it whenever the first gave true.
    const bool noContribution =
        PlaceLabelAbove(_noContributionLabel, [](const ILeaderboardParticipant& entry) { return entry.Points() == 0; });
    const bool noParticipation = PlaceLabelAbove(
        _noParticipationLabel, [](const ILeaderboardParticipant& entry) { return !entry.CanParticipate(); });
    if (noContribution || noParticipation) co_await RebuildAfterLabels();
}

Task<> UITeamBattlePlayerLeaderboard::OnFixedScrollParticipantsGeneratedAsync() {
    co_await RefreshLabels();
}

// The labels are out of the way while rows move; the finished handler places them again for the
// new order.
Task<> UITeamBattlePlayerLeaderboard::OnAnimatePlayerRankChangeStartedAsync() {
    HideLabels();
    co_await UILeaderboard::OnAnimatePlayerRankChangeStartedAsync();
}

Task<> UITeamBattlePlayerLeaderboard::OnAnimatePlayerRankChangeFinishedAsync() {
    co_await RefreshLabels();
}

} // namespace pitfold
