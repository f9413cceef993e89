/*
 * Builds the strike rush's analytics records from its model and, where a bot service is given,
 * from the opponents' scores. The start, progress, level-end and end records are returned as Json,
 * so that a caller can hold them back; the invitation and menu-closed records are tracked at once.
 * The handler subscribes to the screen's open and close events on construction and measures the
 * time between them. Progress and end records may wait with held records instead of going straight
 * to the collector. Places are reported from 1, with 0 for unknown, while the model and the bot
 * service count ranks from 0.
 */
#include "game/meta/strikerush/StrikeRushAnalytics.h"

#include "game/config/HeldRewardList.h"
#include "game/config/RewardType.h"
#include "game/meta/strikerush/StrikeRushBotService.h"
#include "game/meta/strikerush/StrikeRushModel.h"
#include "game/meta/strikerush/StrikeRushScreenEvents.h"
#include "game/meta/strikerush/StrikeRushServices.h"
#include "game/meta/strikerush/StrikeRushState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

/// The progress report counts the level that the player is on, not the one before it.
struct StrikeRushProgressAnalyticsData final : EventProgressAnalyticsData {
    int LevelsCompleted() const override {
        const auto player = PfdSaveGame::TryGet<PlayerState>();
        // With no saved player state the count is 0; a Level() of 12 is reported as 13.
        return player ? player->Level() + 1 : 0;
    }
};

/// One reward, with its amount.
std::shared_ptr<MenuClosedAnalyticsGrantedReward> Granted(const RewardAmount& reward, int step, bool claimed) {
    auto granted = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(reward.Type, reward.Quantity);
    granted->ProductID = EnumName(reward.Type);
    // Clamped before the cast, because a negative step would turn into a huge unsigned number.
    granted->Step = unsigned(std::max(step, 0));
    granted->Claimed = claimed;
    return granted;
}

} // namespace

StrikeRushAnalyticsHandler::StrikeRushAnalyticsHandler(std::shared_ptr<StrikeRushModel> model,
                                                       std::shared_ptr<StrikeRushBotService> botService)
    : _model(std::move(model)), _botService(std::move(botService)) {
    StrikeRushScreenEvents::OnStrikeRushScreenOpened.Subscribe(this,
                                                               &StrikeRushAnalyticsHandler::OnStrikeRushScreenOpened);
    StrikeRushScreenEvents::OnStrikeRushScreenClosed.Subscribe(this,
                                                               &StrikeRushAnalyticsHandler::OnStrikeRushScreenClosed);
}

// The start date goes in by day, without the time, and the attempt number is the constant 1. The
// records built here share this id, which is what ties them together for one rush.
std::string StrikeRushAnalyticsHandler::GetEventId(const StrikeRushModel& model) {
    return fmt::format("{}_{}_attempt_{}", EventName, model.StartDate.ToString("yy-MM-dd"), 1);
}

void StrikeRushAnalyticsHandler::SendInvitationAnalytics(const StrikeRushModel& model, bool accepted) {
    EventInvitationAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId(model);
    data.IsAutoStart = false;
    data.Invitation = EventInvitationAnalyticsData::AnalyticsInvitationType::Home;
    data.AcceptedEventParticipation = accepted;
    data.Track();
}

Json StrikeRushAnalyticsHandler::EventStartRecord(const StrikeRushModel& model, const StrikeRushState& state) {
    EventStartAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId(model);
    data.IsAutoStart = false;
    data.EventCount = state.EventsPlayedCount;
    // The gap is set just when an earlier event's end is stored, and the clock is needed in that
    // case alone. It is in fractional hours: 90 minutes give 1.5.
    if (state.EventEndTime)
        data.HoursGap =
            float((Require(StrikeRushServices::Clock(), "the clock")->UtcNow() - *state.EventEndTime).TotalHours());
    return data.Parameters();
}

void StrikeRushAnalyticsHandler::SendEventProgress(const Json& record) {
    // EventProgressRecord returns a null record for a finished rush, and nothing is sent for it.
    if (record.IsNull()) return;
    // While the rush's start waits for a write that holds it, the progress is kept behind it and goes after it once a
    // write holds both: sent now, it would reach the collector ahead of the start.
    const std::string name = StrikeRushProgressAnalyticsData().AnalyticEventName();
    if (!EndRecordsKeptIn<StrikeRushState>::KeepBehindTheHeld(StrikeRushServices::Save(), record, name,
                                                              "Strike rush progress"))
        Analytics::CustomEvent(name, record);
}

Json StrikeRushAnalyticsHandler::EventProgressRecord(const StrikeRushModel& model,
                                                     const StrikeRushBotService* botService) {
    // Progress stops with the rush; the result is reported by EndRecord.
    if (model.IsFinished()) return {};
    StrikeRushProgressAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId(model);
    data.PointsEarned = model.LastPointsAdded;
    data.PlayersScore = model.Points;
    data.Difficulty = model.CurrentDifficultyBotTier;
    data.BotsScore = GetBotsPoints(botService);
    data.LeaderboardPlace = GetLeaderboardPlace(model, botService);
    return data.Parameters();
}

std::vector<int> StrikeRushAnalyticsHandler::GetBotsPoints(const StrikeRushBotService* botService) {
    // Six zeros stand in for the six positions asked for below, so the list has the same length
    // with or without opponents.
    if (!botService) return std::vector<int>(6, 0);
    return botService->GetBotScoresSkippingPlayer({0, 1, 2, 3, 4, 9});
}

int StrikeRushAnalyticsHandler::GetLeaderboardPlace(const StrikeRushModel& model,
                                                    const StrikeRushBotService* botService) {
    if (!botService) return 0;
    // The rank counts from 0 and is negative when there is none: rank 2 becomes place 3, and -1
    // becomes 0, the same value as without a bot service.
    const int rank = botService->GetPlayerRank(model.Points);
    return rank < 0 ? 0 : rank + 1;
}

float StrikeRushAnalyticsHandler::SoloProgression(const StrikeRushModel& model) {
    // Without this test an empty list would divide zero by zero.
    if (model.SoloMilestones.empty()) return 0;
    const auto done = std::ranges::count_if(model.SoloMilestones, [](const auto& m) { return m->IsDone(); });
    const double share = double(done) / double(model.SoloMilestones.size());
    // Rounds to two decimals: 1 of 3 gives 0.33 and 2 of 3 gives 0.67. In the default rounding
    // mode an exact half goes to the even neighbour, so 1 of 8 is 12.5 percent and gives 0.12.
    return float(std::nearbyint(share * 100) / 100);
}

Json StrikeRushAnalyticsHandler::LevelEndBlock(const StrikeRushModel& model, const StrikeRushBotService* botService,
                                               int soloRewardsClaimed) {
    const auto current = model.GetCurrentSoloMilestone();
    // The block needs a current checkpoint for its progression entry, so a model without one
    // throws instead of producing a partial record.
    if (!current) throw std::logic_error("The strike rush has no current checkpoint.");
    // The four indices count from 0 and match the keys below: 0, 2, 4 and 9 are the 1st, 3rd, 5th
    // and 10th. The entries bots[0] to bots[3] are read unchecked, so both branches must yield
    // four values.
    const std::vector<int> bots =
        botService ? botService->GetBotScoresSkippingPlayer({0, 2, 4, 9}) : std::vector<int>(4, 0);
    return Json::Object({
        {"id", GetEventId(model)},
        {"win_streak_strike_rush", model.WinStreak},
        {"strike_rush_multiplier", Json::Object({{"level_difficulty_multiplier", 1},
                                                 {"x2_multiplier", 1},
                                                 {"win_streak_multiplier", model.CurrentGameMultiplier}})},
        {"points_earned", model.LastPointsAdded},
        {"points_cummulative", model.Points},
        {"player_ranking", GetLeaderboardPlace(model, botService)},
        {"bots_point",
         Json::Object(
             {{"points_1st", bots[0]}, {"points_3rd", bots[1]}, {"points_5th", bots[2]}, {"points_10th", bots[3]}})},
        {"bot_difficulty_segment", model.CurrentDifficultyBotTier},
        {"solo_progression_checkpoint", current->Id + 1},
        {"all_checkpoint_completed", model.HasCompletedSoloMilestones()},
        {"solo_progression_reward_claimed", soloRewardsClaimed},
    });
}

void StrikeRushAnalyticsHandler::OnStrikeRushScreenOpened() {
    // Created on the first opening and kept for later ones.
    if (!_timeTracker) _timeTracker.emplace();
    _timeTracker->StartTracking();
}

void StrikeRushAnalyticsHandler::OnStrikeRushScreenClosed() {
    // Stays 0 when a close arrives without any opening before it.
    float seconds = 0;
    if (_timeTracker) {
        _timeTracker->StopTracking();
        seconds = _timeTracker->GetElapsedSeconds();
    }
    MenuClosedAnalyticsData data;
    data.MenuName = EventName;
    data.TimeSpent = seconds;
    // The index counts from 0 and the record from 1: index 3 is reported as 4, and -1 as 0.
    data.MilestoneReached = unsigned(std::max(_model->GetCurrentMilestoneIndex() + 1, 0));
    for (const auto& milestone : _model->GetCompletedSoloMilestones())
        for (const RewardAmount& reward : RewardAmountsOf(milestone->Rewards()))
            data.GrantedRewards.push_back(Granted(reward, milestone->Id + 1, true));
    // Taken after the loop, since it is the length of the list just filled. The completed
    // milestones are all listed as claimed, so the two agree.
    data.ClaimedRewards = int(data.GrantedRewards.size());
    data.Track();
}

GrantedRewardList StrikeRushAnalyticsHandler::PopulateRewardsGranted() const {
    GrantedRewardList granted;
    // The starter checkpoint is listed too: it pays like the others, only sooner, as its flight lands; unless another
    // rush of the window paid it, as any checkpoint may have been.
    const auto paidInAnotherRush = [&](int id) {
        // Checkpoint 0 is the starter and has a flag of its own; the others are looked up by id in
        // the list.
        return id == 0 ? _model->StarterPaidInAnotherRush
                       : std::ranges::find(_model->CheckpointsPaidInAnotherRush, id) !=
                             _model->CheckpointsPaidInAnotherRush.end();
    };
    for (const auto& milestone : _model->SoloMilestones)
        if (milestone->IsDone() && !paidInAnotherRush(milestone->Id))
            for (const RewardAmount& reward : RewardAmountsOf(milestone->Rewards()))
                granted.push_back(Granted(reward, milestone->Id + 1, milestone->IsClaimed()));
    // The place is the one that the record reports and that the claim pays, where the opponents are known; the last
    // rank heard before the end may be older than their last scores.
    const int rank = _botService ? GetLeaderboardPlace(*_model, _botService.get()) - 1 : _model->LastLeaderboardRank;
    // Place rewards carry step 0, which tells them apart from checkpoints, whose steps start at 1.
    // They are left out when another rush already paid the place.
    if (const std::vector<RewardSettings>* rewards = _model->LeaderboardConfig.GetRewardsForRank(rank);
        rewards && !_model->PlacePaidInAnotherRush)
        for (const RewardAmount& reward : RewardAmountsOf(*rewards))
            granted.push_back(Granted(reward, 0, _model->LeaderboardRewardsClaimed));
    return granted;
}

Json StrikeRushAnalyticsHandler::EndRecord() const {
    EventEndAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId(*_model);
    data.PlayersScore = _model->Points;
    data.BotsScore = GetBotsPoints(_botService.get());
    data.EndReason = EventEndAnalyticsData::EndReasonType::Expired;
    data.LeaderboardPlace = GetLeaderboardPlace(*_model, _botService.get());
    data.Difficulty = _model->CurrentDifficultyBotTier;
    data.EventSoloProgression = SoloProgression(*_model);
    data.RewardsGranted = PopulateRewardsGranted();
    // Counts the granted rewards marked as claimed, so the list must be filled first. Four granted
    // with three claimed gives 3.
    data.RewardsCollected = int(std::ranges::count_if(data.RewardsGranted, [](const auto& r) { return r->Claimed; }));
    return data.Parameters();
}

// The record is built at once in both cases, so it holds the scores and claims of this moment even
// if it is sent later. With an entry it is stored there under its event name; without one it goes
// out directly.
void StrikeRushAnalyticsHandler::OnTimeOut(KeptEntry* kept) const {
    Json record = EndRecord();
    if (kept)
        kept->HeldRecords.push_back(
            {.Name = EventEndAnalyticsData().AnalyticEventName(), .Parameters = std::move(record)});
    else
        Analytics::CustomEvent(EventEndAnalyticsData().AnalyticEventName(), std::move(record));
}

} // namespace pitfold
