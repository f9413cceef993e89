/*
 * Writes the strike rush's log lines under their tags and turns its model, config, flags, outcomes
 * and saved view records into readable text. The dumps build their text first and pass it on to
 * the plain message functions, so one record makes one entry, save for an extra line when a view
 * record has no milestone. Nothing here changes the records, and the model's dump reads the
 * event's clock through the proxy. The colour tags are rich text, for a console that renders them.
 */
#include "game/meta/strikerush/StrikeRushLogger.h"

#include "core/Log.h"
#include "game/config/HeldRewardList.h"
#include "game/config/RewardType.h"
#include "game/meta/shared/FeatureLogger.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/meta/strikerush/StrikeRushSavedModels.h"

namespace pitfold::StrikeRushLogger {
namespace {

constexpr FeatureLogger Logger("[Strike Rush]: ", "[Strike Rush Screen]: ");

// The return after the switch serves a value outside the four names, which an enum variable can
// still hold.
std::string_view StateColour(StrikeRushSoloMilestoneState state) {
    switch (state) {
    case StrikeRushSoloMilestoneState::Inactive: return "red";
    case StrikeRushSoloMilestoneState::Active: return "blue";
    case StrikeRushSoloMilestoneState::Completed: return "green";
    case StrikeRushSoloMilestoneState::Claimed: return "yellow";
    }
    return "white";
}

// Each reward brings its own leading space, so the callers write no space after their colon and an
// empty list adds nothing.
std::string Rewards(const std::vector<RewardSettings>& rewards) {
    std::string text;
    for (const RewardAmount& reward : RewardAmountsOf(rewards))
        text += fmt::format(" {} x{}", EnumName(reward.Type), reward.Quantity);
    return text;
}

// Shows the raw CurrentProgress, not GetCurrentPointsProgress, so a completed checkpoint restored
// without its progress can read 0 here while the getter gives its full requirement.
std::string Milestone(const StrikeRushSoloMilestone& milestone) {
    return fmt::format("  Milestone {}: <color={}>{}</color> Points Required: {} Points Progress: {} Rewards:{}",
                       milestone.Id, StateColour(milestone.CurrentState), EnumName(milestone.CurrentState),
                       milestone.PointsRequired(), milestone.CurrentProgress, Rewards(milestone.Rewards()));
}

} // namespace

void Log(std::string_view message) {
    Logger.Log(message);
}

void LogWarning(std::string_view message) {
    Logger.LogWarning(message);
}

void LogError(std::string_view message) {
    Logger.LogError(message);
}

void LogScreen(std::string_view message) {
    Logger.LogScreen(message);
}

void LogScreenError(std::string_view message) {
    Logger.LogScreenError(message);
}

// The opponents' lines go past `Logger` with a tag of their own. A name before `::` is looked up
// among namespaces and types only, so `Log::Info` reaches the core log although this namespace has
// functions called Log.
void LogBots(std::string_view message) {
    Log::Info(fmt::format("<color=#FF8C00><b>[Strike Rush Bots]</b></color> {}", message));
}

// The time printed first is the one that IsFinished and CanEnroll compare with the window, debug
// offset or not, so the lines below can be checked against it.
void Log(const StrikeRushModel& model) {
    std::string text = "<color=blue>Strike Rush Model:</color>\n";
    text += fmt::format("Now: {} Start: {} End: {}\n", StrikeRushProxy::GetSecuredDateTime().ToIso(),
                        model.StartDate.ToIso(), model.EndDate.ToIso());
    text += fmt::format("Can enrol: {} Enrolled: {}", model.CanEnroll(), model.IsEnrolled);
    // The date is a count of Unix seconds, written by Enroll, so it is printed as a number and
    // only once there has been an enrolment.
    if (model.IsEnrolled) text += fmt::format(" Enrolment date: {}", model.EnrollmentDate);
    text += fmt::format("\nPopup onboarding seen: {} Points: {} Multiplier: {} (x{}) Ladder: {}\n",
                        model.HasSeenPopupOnboarding, model.Points, model.MultiplierIndex, model.GetMultiplier(),
                        fmt::join(model.MultiplierValues, "_"));
    for (const auto& milestone : model.SoloMilestones)
        text += Milestone(*milestone) + "\n";
    // There may be no current checkpoint, as with an empty list, and then the line is left out.
    if (const auto current = model.GetCurrentSoloMilestone())
        text += fmt::format("Current milestone: {} progress {}\n", current->Id, current->CurrentProgress);
    text += fmt::format("Opponents: {} Last rank: {}\n<color=yellow>Leaderboard Rewards:</color>\n",
                        model.OpponentsCount, model.LastLeaderboardRank);
    // Places are printed from 1, so the entry at index 0 reads as place 1. The tiers further down
    // are printed by their index, from 0.
    for (size_t rank = 0; rank < model.LeaderboardConfig.Config.size(); ++rank)
        text += fmt::format("  {}:{}\n", rank + 1, Rewards(model.LeaderboardConfig.Config[rank].Rewards));
    text +=
        fmt::format("<color=cyan>Bots & Difficulty Config:</color> progress at start {} threshold hours {} tier {}\n",
                    model.BotConfig.ProgressAtEventStart, model.BotConfig.SessionModifierThresholdHours,
                    model.CurrentDifficultyBotTier);
    for (const DifficultyConfig& band : model.LeaderboardTiersConfig.DifficultyConfigs) {
        text += fmt::format("  Level Min: {} - Level Max: {}\n", band.LevelMin, band.LevelMax);
        for (size_t tier = 0; tier < band.DifficultyTiers.size(); ++tier) {
            text += fmt::format("    Tier {}:\n", tier);
            for (const auto& [place, archetype] : band.DifficultyTiers[tier].ToDictionary())
                text += fmt::format("      Top{} = {}\n", place, archetype);
        }
    }
    // The whole dump goes out in one call, so that lines from elsewhere can't fall between its
    // parts.
    Log(text);
}

// Gives the sizes of the lists rather than their contents, except for the ladder, which is short
// enough to print whole: steps 1, 2 and 5 read as 1_2_5.
void Log(const StrikeRushConfigObject& config) {
    Log(fmt::format("<color=green>Strike Rush Config:</color> {} to {}, threshold {} min, ladder {}, {} opponents, {} "
                    "checkpoints, {} ranked rewards, {} archetypes, {} bands",
                    config.StartDate.ToIso(), config.EndDate.ToIso(), config.TimeRemainingThreshold,
                    fmt::join(config.Multipliers, "_"), config.OpponentsCount, config.SoloMilestones.size(),
                    config.LeaderboardConfig.Config.size(), config.BotConfig.BotArchetypesUsed.size(),
                    config.LeaderboardTiersConfig.DifficultyConfigs.size()));
}

// A latest multiplier of -1 is the default and means that no step's onboarding has been seen; 0
// already stands for the first step.
void Log(const StrikeRushStateFlags& flags) {
    Log(fmt::format(
        "<color=blue>Strike Rush State Flags:</color> first enrolled {}, latest multiplier seen {}, reset seen {}, "
        "badge after end seen {}, info seen {}",
        flags.HasFirstEnrolled, flags.LatestMultiplierSeenOnOnboarding, flags.HasSeenResetMultiplier,
        flags.HasSeenBadgeAfterFinishedEvent, flags.HasSeenInfoScreenAsFtue));
}

void Log(const std::vector<StrikeRushOutcomes>& outcomes) {
    std::string text = "<color=yellow>Strike Rush Outcomes:</color>\n";
    for (const StrikeRushOutcomes& outcome : outcomes) {
        // The type tells which field of the outcome carries the value, so each case reads that one
        // alone. A new outcome type needs its case here before it is logged.
        switch (outcome.OutcomeType) {
        case StrikeRushOutcomeType::PointsAdded:
            text +=
                fmt::format("<color=green>Strike Rush Outcome Points:</color> Outcome Points: {}\n", outcome.Points);
            break;
        case StrikeRushOutcomeType::MilestonesUnlocked:
            text += "<color=green>Strike Rush Outcome Milestones:</color>\n";
            for (const auto& milestone : outcome.AffectedSoloMilestones)
                if (milestone) text += Milestone(*milestone) + "\n";
            break;
        case StrikeRushOutcomeType::MultiplierChanged:
            // The number is the index on the ladder, as the accumulation strategy stores it, not
            // the factor: on a ladder of 1, 2, 5 a climb to x5 prints 2.
            text += fmt::format("<color=green>Strike Rush Outcome Multiplier:</color> Outcome New Multiplier: {}\n",
                                outcome.Multiplier);
            break;
        case StrikeRushOutcomeType::LeaderboardRankChanged:
            text += fmt::format("<color=green>Strike Rush Outcome Leaderboard Change</color> Outcome New Rank: {}\n",
                                outcome.LeaderboardRank);
            break;
        case StrikeRushOutcomeType::EventFinished:
            text += "<color=green>Strike Rush Outcome Event Finished</color>\n";
            break;
        // The text is logged only after the loop, so an unknown type loses the lines of the
        // outcomes before it as well and the exception reaches the caller.
        default: throw std::out_of_range("An unknown strike rush outcome.");
        }
    }
    Log(text);
}

// A missing milestone prints as -1, which is also the id given to a milestone whose configured id
// was no number; the separate line tells the two apart.
void Log(const StrikeRushViewModelSavedModel& saved) {
    if (!saved.LastViewedMilestone) LogScreen("Last Viewed Milestone is null");
    LogScreen(fmt::format("<color=blue>Strike Rush View Saved Model:</color> milestone {} points {} multiplier {} rank "
                          "{} finished {} pending {}",
                          saved.LastViewedMilestone ? saved.LastViewedMilestone->Id : -1,
                          saved.LastViewedSoloProgressionPoints, saved.LastViewedMultiplier,
                          saved.LastKnownLeaderboardPlayerRank, saved.LastViewedEventFinished,
                          saved.PendingOutcomes.size()));
}

// Goes out under the feature's tag, whereas the screen's own record above uses the screen tag.
void Log(const StrikeRushBadgeViewModelSavedModel& saved) {
    Log(fmt::format("<color=blue>Strike Rush View Badge Saved Model:</color> multiplier {} rank {} visible rewards {} "
                    "unclaimed {} unclaimed board {} dot {} pending "
                    "{}",
                    saved.LastViewedMultiplier, saved.LastViewedRank, saved.LastViewedHasVisibleLeaderboardRewards,
                    saved.LastViewedUnclaimedRewardsCount, saved.LastViewedHasUnclaimedLeaderboardRewards,
                    saved.LastDotState, saved.PendingOutcomes.size()));
}

} // namespace pitfold::StrikeRushLogger
