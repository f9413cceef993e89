/*
 * Answers questions about the one event stored under EventKey: its saved data, the rewards and
 * brackets of a rank, the player's rank, and its clearing. Event hands out the shared object held
 * in the save state, so RankPlayer's sort reorders that same list for its other holders too.
 */
#include "game/ui/home/leaderboard/WeeklyBoard.h"

#include "game/backend/hosted/IPlayfabConfigs.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"

namespace pitfold::WeeklyBoard {
namespace {

constexpr const char* EventKey = IPlayfabConfigs::PoolLeaderboardEventKey;

IPlayfabSocialEvents& Module() {
    return *Require(IPlayfabManager::Instance(), "the backend")->SocialEvents();
}

} // namespace

std::shared_ptr<SocialEventData> Event() {
    const auto& events = PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData;
    return events.contains(EventKey) ? events.at(EventKey) : nullptr;
}

HeldRewardList RewardsForRank(int rank) {
    return Module().GetRewardForRank(EventKey, rank, 0);
}

// Both ends of a bracket count, so with brackets 1-3 and 3-10, rank 3 gives both indexes. Only the
// first difficulty is read; without a config the list is empty.
std::vector<size_t> BracketsOf(int rank) {
    std::vector<size_t> indexes;
    const auto config = Module().GetRewardsConfigForEvent(EventKey);
    if (!config || config->DifficultyRewards.empty()) return indexes;

    const auto& brackets = config->DifficultyRewards.front().RankRewards;
    for (size_t index = 0; index < brackets.size(); ++index)
        if (brackets[index].RankMin <= rank && rank <= brackets[index].RankMax) indexes.push_back(index);
    return indexes;
}

int RankPlayer(SocialEventData& event) {
    const std::string playerId = IPlayerIdentity::Default->GetPlayerId();
    SocialEventPlayers& players = event.PlayersData;
    // Pairs compare by score, then by whether the entry is the player's, in falling order. With
    // scores 40, 50 and the player's 40, the player comes second; other ties keep their order.
    std::ranges::stable_sort(players, std::greater(),
                             [&](const auto& entry) { return std::pair(entry->Score, entry->id == playerId); });
    const auto player = std::ranges::find(players, playerId, &SocialEventPlayersData::id);
    return player == players.end() ? 0 : int(player - players.begin()) + 1;
}

void Clear(Owner owner, Action onCleared) {
    Module().CleanSocialEventData(EventKey, Owned(owner, std::move(onCleared)));
}

} // namespace pitfold::WeeklyBoard
