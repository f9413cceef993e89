#pragma once

#include "game/backend/hosted/social/RankRewards.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/config/HeldRewardList.h"

/// What the leaderboards page asks about the weekly board.
namespace pitfold::WeeklyBoard {

/// Null before the first week.
std::shared_ptr<SocialEventData> Event();
HeldRewardList RewardsForRank(int rank);
/// The indexes of the reward brackets that hold that rank.
std::vector<size_t> BracketsOf(int rank);
/// Sorts the participants, the player ahead of any with the same score, and gives the player's rank; 0 if they are
/// absent.
int RankPlayer(SocialEventData& event);
/// `onCleared` is `owner`'s, and is dropped once the owner has ended.
void Clear(Owner owner, Action onCleared);

} // namespace pitfold::WeeklyBoard
