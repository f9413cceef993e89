/*
 * Folds batches of event changes into a pending list that stays short however many batches arrive,
 * and describes the records that carry such lists between sessions. MergeOutcomes handles points
 * first, then checkpoints through MergedMilestones, then the kinds where KeepLatest lets a newer
 * outcome replace the waiting one. Checkpoints are matched by id throughout, because a loaded list
 * holds other objects than the model does. RelinkMilestones therefore has to run after loading,
 * once the model's own track exists.
 */
#include "game/meta/strikerush/StrikeRushSavedModels.h"

#include <ranges>

#include "game/meta/strikerush/StrikeRushLogger.h"

namespace pitfold {

using enum StrikeRushOutcomeType;

void StrikeRushOutcomes::Describe(Fields& fields) {
    fields("Points", Points);
    fields("OutcomeType", OutcomeType);
    fields("AffectedSoloMilestones", AffectedSoloMilestones, Mark::Replace);
    fields("Multiplier", Multiplier);
    fields("LeaderboardRank", LeaderboardRank);
    fields("HasVisibleLeaderboardRewards", HasVisibleLeaderboardRewards);
}

// Without the relink, a later change to the model's checkpoint would not show in the waiting
// outcome, which would keep its own progress and state.
void RelinkMilestones(StrikeRushOutcomeList& outcomes, const StrikeRushModel& model) {
    for (StrikeRushOutcomes& outcome : outcomes)
        for (auto& milestone : outcome.AffectedSoloMilestones) {
            if (!milestone) continue;
            const auto live = std::ranges::find(model.SoloMilestones, milestone->Id, &StrikeRushSoloMilestone::Id);
            if (live != model.SoloMilestones.end()) milestone = *live;
        }
}

StrikeRushSoloMilestones MergedMilestones(const StrikeRushOutcomeList& outcomes) {
    StrikeRushSoloMilestones merged;
    for (const StrikeRushOutcomes& outcome : outcomes) {
        if (outcome.OutcomeType != MilestonesUnlocked) continue;
        for (const auto& milestone : outcome.AffectedSoloMilestones)
            if (milestone && std::ranges::find(merged, milestone->Id, &StrikeRushSoloMilestone::Id) == merged.end())
                merged.push_back(milestone);
    }
    // Stable, so checkpoints with equal requirements stay in the order they were met. Ids 2 (300
    // points), 1 (100), 2 again come out as 1, 2.
    std::ranges::stable_sort(merged, {}, &StrikeRushSoloMilestone::PointsRequired);
    return merged;
}

namespace {

/// The batch's last outcome of that kind replaces every waiting one.
void KeepLatest(StrikeRushOutcomeList& pending, const StrikeRushOutcomeList& batch, StrikeRushOutcomeType type) {
    // Searching the reversed batch finds its last outcome of the kind. The iterator points into
    // `batch`, so `batch` must not be the same list as `pending`, which is erased from below.
    const auto latest = std::ranges::find(batch | std::views::reverse, type, &StrikeRushOutcomes::OutcomeType);
    // A batch that says nothing of this kind must leave the waiting outcome alone, so this return
    // comes before the erase.
    if (latest == (batch | std::views::reverse).end()) return;
    std::erase_if(pending, [type](const StrikeRushOutcomes& outcome) { return outcome.OutcomeType == type; });
    pending.push_back(*latest);
}

} // namespace

void MergeOutcomes(StrikeRushOutcomeList& pending, const StrikeRushOutcomeList& batch, bool keepEnd) {
    int points = 0;
    for (const StrikeRushOutcomes& outcome : batch)
        if (outcome.OutcomeType == PointsAdded) points += outcome.Points;
    // A batch of 30 and 20 raises a waiting 100 to 150; a sum of 0 adds no outcome.
    if (points != 0) {
        const auto waiting = std::ranges::find(pending, PointsAdded, &StrikeRushOutcomes::OutcomeType);
        if (waiting != pending.end())
            waiting->Points += points;
        else
            pending.push_back({.Points = points, .OutcomeType = PointsAdded});
    }

    // Waiting outcomes are gathered before the batch's, since MergedMilestones keeps the first
    // checkpoint met for an id. Swapping the two loops would let the batch's copy win.
    StrikeRushOutcomeList milestoneOutcomes;
    for (const StrikeRushOutcomes& outcome : pending)
        if (outcome.OutcomeType == MilestonesUnlocked) milestoneOutcomes.push_back(outcome);
    for (const StrikeRushOutcomes& outcome : batch)
        if (outcome.OutcomeType == MilestonesUnlocked) milestoneOutcomes.push_back(outcome);
    if (!milestoneOutcomes.empty()) {
        std::erase_if(pending,
                      [](const StrikeRushOutcomes& outcome) { return outcome.OutcomeType == MilestonesUnlocked; });
        StrikeRushSoloMilestones merged = MergedMilestones(milestoneOutcomes);
        // Outcomes that held no checkpoints, or just null ones, vanish here instead of leaving an
        // empty unlock to show.
        if (!merged.empty())
            pending.push_back({.OutcomeType = MilestonesUnlocked, .AffectedSoloMilestones = std::move(merged)});
    }

    KeepLatest(pending, batch, MultiplierChanged);
    KeepLatest(pending, batch, LeaderboardRankChanged);
    // With `keepEnd` false the batch's end is dropped, but one already waiting in `pending` stays.
    if (keepEnd) KeepLatest(pending, batch, EventFinished);
}

StrikeRushViewModelSavedModel::StrikeRushViewModelSavedModel(const StrikeRushModel& model) {
    std::shared_ptr<StrikeRushSoloMilestone> current = model.GetCurrentSoloMilestone();
    // No checkpoint may be current even on a filled track, so the first one stands in; an empty
    // track leaves the field unset.
    if (!current && !model.SoloMilestones.empty()) current = model.SoloMilestones.front();
    // A copy, so that progress on the live checkpoint does not alter what was last viewed.
    if (current) LastViewedMilestone = std::make_shared<StrikeRushSoloMilestone>(*current);
    if (model.LastLeaderboardRank >= 0) LastKnownLeaderboardPlayerRank = model.LastLeaderboardRank;
}

// Null is logged yet still stored, clearing the earlier checkpoint; anything else is copied, as in
// the constructor.
void StrikeRushViewModelSavedModel::SetLastViewedMilestone(const std::shared_ptr<StrikeRushSoloMilestone>& milestone) {
    if (!milestone) StrikeRushLogger::LogError("[StrikeRushViewModelSavedModel] LastViewedMilestone is null");
    LastViewedMilestone = milestone ? std::make_shared<StrikeRushSoloMilestone>(*milestone) : nullptr;
}

void StrikeRushViewModelSavedModel::Describe(Fields& fields) {
    fields("LastViewedMilestone", LastViewedMilestone);
    fields("LastViewedSoloProgressionPoints", LastViewedSoloProgressionPoints);
    fields("LastViewedMultiplier", LastViewedMultiplier);
    fields.WithDefault("LastKnownLeaderboardPlayerRank", LastKnownLeaderboardPlayerRank, Json(-1));
    fields("LastViewedEventFinished", LastViewedEventFinished);
    fields("PendingOutcomes", PendingOutcomes, Mark::Replace);
}

void StrikeRushBadgeViewModelSavedModel::Describe(Fields& fields) {
    fields("LastViewedMultiplier", LastViewedMultiplier);
    fields.WithDefault("LastViewedRank", LastViewedRank, Json(50));
    fields("LastViewedHasVisibleLeaderboardRewards", LastViewedHasVisibleLeaderboardRewards);
    fields("LastViewedUnclaimedRewardsCount", LastViewedUnclaimedRewardsCount);
    fields("LastViewedHasUnclaimedLeaderboardRewards", LastViewedHasUnclaimedLeaderboardRewards);
    fields("LastDotState", LastDotState);
    fields("PendingOutcomes", PendingOutcomes, Mark::Replace);
}

} // namespace pitfold
