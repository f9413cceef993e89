/*
 * Puts fixed in-memory data behind the view-model interfaces that the leaderboard and progress
 * widgets read. A widget asks the ladder about a milestone, and the ladder answers from its
 * indexes or, for the team, from its points and the set of claims. Two things are written back
 * while the gallery runs: the board's last known rank and the team ladder's claims. Both last as
 * long as the sample object.
 */
#pragma once

#include "game/backend/hosted/social/SocialEventData.h"
#include "game/config/RewardsForward.h"
#include "game/meta/shared/leaderboard/ILeaderboardViewModel.h"
#include "game/meta/shared/progression/IMilestoneBarViewModel.h"

/// Made-up events for the widget gallery: a board of fifty on which the player has just climbed from fourth to third,
/// and a ladder of milestones part of the way up.
namespace pitfold::GallerySamples {

class Leaderboard final : public ILeaderboardViewModel {
public:
    static constexpr const char* PlayerId = "gallery-player";

    // Positions count from zero, so 2 and 3 mean third now and fourth before. The player replaces
    // the participant at that position, so the board's size stays as given.
    Leaderboard(int participants, int playerPosition, int lastKnownPosition);

    const std::vector<LeaderboardRankConfig>& LeaderboardRewards() const override { return _rewards; }
    LeaderboardParticipants CurrentEntryParticipants() const override { return _participants; }
    std::string MyParticipantId() const override { return PlayerId; }
    std::shared_ptr<ILeaderboardParticipant> PlayerMetaEventParticipant() const override { return _player; }
    int LastKnownLeaderboardPlayerRank() const override { return LastKnownRank; }
    bool IsEventFinished() const override { return false; }

    // Public so that the callback given to the leaderboard widget can store the rank it reports;
    // counted from zero at the start.
    int LastKnownRank = 0;

private:
    std::vector<LeaderboardRankConfig> _rewards;
    LeaderboardParticipants _participants;
    // Also an element of _participants, at the player's position.
    std::shared_ptr<SocialEventPlayersData> _player;
};

class Milestone final : public IProgressionBarMilestone {
public:
    Milestone(int points, std::vector<RewardSettings> rewards);
    ~Milestone() override;
    int PointsRequired() const override { return _points; }
    const std::vector<RewardSettings>& Rewards() const override { return _rewards; }

private:
    int _points;
    std::vector<RewardSettings> _rewards;
};

/// A ladder climbed one milestone at a time: those before the current one are reached, the first of them claimed.
class Ladder final : public IProgressionBarViewModel {
public:
    Ladder(std::vector<ProgressionBarMilestone> milestones, int lastViewedIndex, int lastViewedProgress,
           int currentIndex, int currentProgress);

    int LastViewedProgress() const override { return _lastViewedProgress; }
    int CurrentProgress() const override { return _currentProgress; }
    // Unchecked, so the ladder needs at least one milestone and a last viewed index within the
    // list.
    ProgressionBarMilestone LastViewedMilestone() const override { return Milestones[size_t(_lastViewedIndex)]; }
    // False whatever the indexes say, as the sample ladder stops part of the way up.
    bool HasCompletedAndViewedAllMilestones() const override { return false; }
    int CurrentMilestoneIndex() const override { return _currentIndex; }
    bool IsActive(const IProgressionBarMilestone& milestone) const override;
    bool IsInactive(const IProgressionBarMilestone& milestone) const override;
    bool IsClaimed(const IProgressionBarMilestone& milestone) const override;
    bool IsCompleted(const IProgressionBarMilestone& milestone) const override;

    /// From the last viewed milestone to the current one.
    std::vector<ProgressionBarMilestone> Affected() const;

    // Handed to the rewards tooltip as well, which then holds the same objects that IndexOf() can
    // find.
    std::vector<ProgressionBarMilestone> Milestones;

private:
    // Compares addresses, not points, and gives -1 for a milestone that is not in the list.
    int IndexOf(const IProgressionBarMilestone& milestone) const;

    int _lastViewedIndex;
    // Counted within the milestone last viewed, not from the foot of the ladder; _currentProgress
    // likewise within the current one.
    int _lastViewedProgress;
    int _currentIndex;
    int _currentProgress;
};

/// Shared milestones on one scale, the first claimed and the second ready to claim.
class TeamLadder final : public IMilestoneBarViewModel {
public:
    // Claims the first milestone, if there is one, whatever the progress.
    TeamLadder(std::vector<ProgressionBarMilestone> milestones, int lastViewedProgress, int currentProgress);

    int LastViewedProgress() const override { return _lastViewedProgress; }
    int CurrentProgress() const override { return _currentProgress; }
    std::vector<ProgressionBarMilestone> Milestones() const override { return _milestones; }
    bool IsClaimed(const IProgressionBarMilestone& milestone) const override;
    bool IsClaimable(const IProgressionBarMilestone& milestone) const override;
    bool IsUnclaimable(const IProgressionBarMilestone&) const override { return false; }
    bool LocalPlayerContributed() const override { return true; }

    // Checks neither points nor membership; claiming twice changes nothing.
    void Claim(const IProgressionBarMilestone& milestone) { _claimed.insert(&milestone); }

private:
    std::vector<ProgressionBarMilestone> _milestones;
    // Holds bare addresses, which stay valid because _milestones keeps its milestones alive.
    std::set<const IProgressionBarMilestone*> _claimed;
    int _lastViewedProgress;
    int _currentProgress;
};

std::shared_ptr<Ladder> SoloLadder();
std::shared_ptr<TeamLadder> SharedLadder();

} // namespace pitfold::GallerySamples
