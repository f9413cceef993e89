/*
 * Builds the gallery's made-up boards and ladders from fixed numbers and seeds, so repeated
 * openings show the same contents apart from the player's own name. The Leaderboard constructor
 * fills its places through Participant() and then swaps the player in, while SoloLadder() and
 * SharedLadder() make milestones and hand them to a ladder. Both ladders recognise a milestone by
 * its address, so a query must pass the very object that the ladder holds.
 */
#include "game/meta/gallery/GallerySamples.h"

#include "engine/ui/text/Strings.h"
#include "game/backend/hosted/social/BotNames.h"
#include "game/config/Rewards.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"

namespace pitfold::GallerySamples {
namespace {

// These divide the seeds, so the numbers in the ids run from zero: ap_00 to ap_14, af_00 to af_05
// and b_00000 to b_00038.
constexpr int AvatarPictures = 15;
constexpr int AvatarFrames = 6;
constexpr int TeamEmblems = 39;
/// Each place behind the leader scores about this much less.
constexpr int ScoreStep = 7;

RewardSettings Coins(int quantity) {
    return {.Type = RewardType::Coin, .Quantity = quantity};
}

// The seed decides everything but the score: 17 gives ap_02, af_05 and b_00017, and no season
// pass, since 17 % 9 is 8.
std::shared_ptr<SocialEventPlayersData> Participant(int seed, int score) {
    auto participant = std::make_shared<SocialEventPlayersData>();
    participant->id = fmt::format("gallery-{}", seed);
    participant->Nickname = BotNames::GetDeterministicName(seed);
    participant->Score = score;
    participant->AvatarPicture = fmt::format("ap_{:02}", seed % AvatarPictures);
    participant->AvatarFrame = fmt::format("af_{:02}", seed % AvatarFrames);
    participant->TeamEmblemId = fmt::format("b_{:05}", seed % TeamEmblems);
    participant->HasSeasonPass = seed % 9 == 4;
    participant->SetCanParticipate(true);
    return participant;
}

} // namespace

Milestone::Milestone(int points, std::vector<RewardSettings> rewards) : _points(points), _rewards(std::move(rewards)) {}
// Defined where Rewards.h is included, because destroying the vector needs the complete reward
// type.
Milestone::~Milestone() = default;

Leaderboard::Leaderboard(int participants, int playerPosition, int lastKnownPosition) : LastKnownRank(lastKnownPosition) {
    // With fifty participants the leader gets 390 and the last, at position 49, gets 390 - 343 - 1
    // = 46. The position % 3 term makes the gaps 8, 8 and 5 in turn, so the order still descends
    // without ties.
    const int leaderScore = participants * ScoreStep + 40;
    for (int position = 0; position < participants; ++position)
        _participants.push_back(Participant(position + 1, leaderScore - position * ScoreStep - position % 3));

    // The position counts from zero and must be below the number of participants, as the lookup is
    // unchecked. One point more than the participant replaced keeps the order: at position 2 that
    // is 374 + 1 = 375, still under the 382 above.
    _player = Participant(0, _participants[size_t(playerPosition)]->Points() + 1);
    _player->id = PlayerId;
    const auto account = PfdSaveGame::TryGet<AccountState>();
    _player->Nickname = account ? account->DisplayName() : Strings::Get("meta_gallery_you");
    _player->SetIsLocalPlayer(true);
    // The list and _player share one object, so a change to the player shows in both.
    _participants[size_t(playerPosition)] = _player;

    const std::vector<std::vector<RewardSettings>> prizes = {
        {Coins(1000), {.Type = RewardType::UnlimitedLives, .Quantity = 120}, {.Type = RewardType::Bonus_Magnet, .Quantity = 3}},
        {Coins(600), {.Type = RewardType::UnlimitedLives, .Quantity = 60}, {.Type = RewardType::Bonus_Compass, .Quantity = 2}},
        {Coins(400), {.Type = RewardType::Bonus_Enlarge, .Quantity = 2}},
        {Coins(250)}, {Coins(200)}, {Coins(150)}, {Coins(120)}, {Coins(100)}, {Coins(80)}, {Coins(50)}};
    // Prizes go by rank from one, unlike the positions above; ranks past the tenth get none.
    for (size_t rank = 0; rank < prizes.size(); ++rank)
        _rewards.emplace_back(int(rank) + 1, prizes[rank]);
}

Ladder::Ladder(std::vector<ProgressionBarMilestone> milestones, int lastViewedIndex, int lastViewedProgress,
               int currentIndex, int currentProgress)
    : Milestones(std::move(milestones)),
      _lastViewedIndex(lastViewedIndex),
      _lastViewedProgress(lastViewedProgress),
      _currentIndex(currentIndex),
      _currentProgress(currentProgress) {}

int Ladder::IndexOf(const IProgressionBarMilestone& milestone) const {
    for (size_t i = 0; i < Milestones.size(); ++i)
        if (Milestones[i].get() == &milestone) return int(i);
    return -1;
}

bool Ladder::IsActive(const IProgressionBarMilestone& milestone) const {
    return IndexOf(milestone) == _currentIndex;
}

bool Ladder::IsInactive(const IProgressionBarMilestone& milestone) const {
    return IndexOf(milestone) > _currentIndex;
}

// Without the check for zero, a milestone from elsewhere, whose index is -1, would count as
// claimed.
bool Ladder::IsClaimed(const IProgressionBarMilestone& milestone) const {
    const int index = IndexOf(milestone);
    return index >= 0 && index < _lastViewedIndex;
}

bool Ladder::IsCompleted(const IProgressionBarMilestone& milestone) const {
    const int index = IndexOf(milestone);
    return index >= 0 && index < _currentIndex;
}

// Both ends are included: indexes 2 and 3 give the third and fourth milestones. The last viewed
// index must not exceed the current one, which must be a valid index.
std::vector<ProgressionBarMilestone> Ladder::Affected() const {
    return {Milestones.begin() + _lastViewedIndex, Milestones.begin() + _currentIndex + 1};
}

TeamLadder::TeamLadder(std::vector<ProgressionBarMilestone> milestones, int lastViewedProgress, int currentProgress)
    : _milestones(std::move(milestones)), _lastViewedProgress(lastViewedProgress), _currentProgress(currentProgress) {
    if (!_milestones.empty()) Claim(*_milestones.front());
}

bool TeamLadder::IsClaimed(const IProgressionBarMilestone& milestone) const {
    return _claimed.contains(&milestone);
}

// At 60 points with the first milestone claimed, the one at 50 is claimable and the one at 75 is
// not.
bool TeamLadder::IsClaimable(const IProgressionBarMilestone& milestone) const {
    return !IsClaimed(milestone) && milestone.PointsRequired() <= _currentProgress;
}

std::shared_ptr<Ladder> SoloLadder() {
    const std::vector<int> points = {10, 15, 20, 25, 30, 40, 50, 60, 80, 100};
    std::vector<ProgressionBarMilestone> milestones;
    for (size_t i = 0; i < points.size(); ++i) {
        std::vector<RewardSettings> rewards = {Coins(50 * int(i + 1))};
        if (i % 3 == 2) rewards.push_back({.Type = RewardType::Bonus_Magnet, .Quantity = 1});
        if (i + 1 == points.size()) rewards.push_back({.Type = RewardType::UnlimitedLives, .Quantity = 60});
        milestones.push_back(std::make_shared<Milestone>(points[i], std::move(rewards)));
    }
    // Last seen at 6 of the third milestone's 20 points, now at 12 of the fourth's 25. The first
    // two are claimed, and the third is completed but unclaimed.
    return std::make_shared<Ladder>(std::move(milestones), 2, 6, 3, 12);
}

std::shared_ptr<TeamLadder> SharedLadder() {
    std::vector<ProgressionBarMilestone> milestones;
    for (int step = 1; step <= 4; ++step)
        milestones.push_back(std::make_shared<Milestone>(step * 25, std::vector<RewardSettings>{Coins(step * 100)}));
    // The milestones lie at 25, 50, 75 and 100, so the run from 20 to 60 passes two of them.
    return std::make_shared<TeamLadder>(std::move(milestones), 20, 60);
}

} // namespace pitfold::GallerySamples
