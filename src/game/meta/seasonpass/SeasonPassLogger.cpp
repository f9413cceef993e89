/*
 * Turns the season pass's model, outcomes and saved view states into readable log text with colour
 * and bold tags. The helpers build up whole strings, so that a dump of many lines reaches the
 * logger in a few calls and its lines stay together. The public dump functions choose the header
 * and layout and pass the result to Log, while plain screen messages use the logger's separate
 * screen calls.
 */
#include "game/meta/seasonpass/SeasonPassLogger.h"

#include "core/Log.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/seasonpass/ui/SeasonPassSavedModels.h"
#include "game/meta/shared/FeatureLogger.h"

namespace pitfold::SeasonPassLogger {
namespace {

constexpr FeatureLogger Logger("[Season Pass]: ", "[Season Pass Screen]: ");
constexpr std::string_view Rule = "-----------------------------------";

std::string_view Colour(bool value) {
    return value ? "green" : "red";
}

// Spelled out because fmt prints a bool in lower case, as the layout without the screen flag does
// for its completed line.
std::string_view Shown(bool value) {
    return value ? "True" : "False";
}

// The switch has no default, so a compiler can warn when a state is added. The return after it
// covers a value outside the named states, for which the function would otherwise end without a
// result.
std::string_view StateColour(RewardState state) {
    switch (state) {
    case RewardState::Default: return "blue";
    case RewardState::Locked: return "red";
    case RewardState::Granted: return "green";
    case RewardState::Claimed: return "white";
    }
    return "white";
}

// An absent reward gives an empty name, so its line still appears, with nothing after the label
// and a quantity of 0.
std::string RewardName(const std::optional<HeldReward>& reward) {
    return reward ? std::string(EnumName(reward->Type())) : std::string();
}

void AppendRewards(std::string& text, const SeasonPassMilestone& milestone) {
    text += "\n<color=yellow>Milestone Rewards:</color>";
    for (const auto& [path, reward] : milestone.RewardPerPath) {
        // A path may have no reward entry at all, and is then left out. An entry that exists but
        // holds no reward is still printed with its state.
        if (!reward) continue;
        const std::string state = reward->IsClaimed() ? fmt::format("<b>{}</b>", EnumName(reward->CurrentState))
                                                      : std::string(EnumName(reward->CurrentState));
        text += fmt::format("\n> Path: <color=lightblue>{}</color>", EnumName(path));
        text += fmt::format("\n----- Reward: {} | Quantity: {}", RewardName(reward->Reward),
                            reward->Reward ? reward->Reward->Quantity() : 0);
        text += "\n----- State: <color=" + std::string(StateColour(reward->CurrentState)) + ">" + state + "</color>";
    }
}

// Without points, the line for the points left is omitted. The model dump passes its current
// points; a saved milestone is printed without them.
void AppendMilestone(std::string& text, const SeasonPassMilestone& milestone, std::optional<int> points) {
    text += fmt::format("\n<color=lightblue>Milestone Number: {}</color>", milestone.Number);
    text += fmt::format("\nPoints Required: {}", milestone.PointsRequired);
    // Held at zero once the requirement is passed: with 100 required, 40 points leave 60, while
    // 130 points show 0 and not -30. Inactive milestones do not get this line.
    if (points && milestone.IsActive())
        text += fmt::format("\nPoints Left to Complete: {}", std::max(milestone.PointsRequired - *points, 0));
    text += fmt::format("\nIs Active: <color={}>{}</color>", Colour(milestone.IsActive()), Shown(milestone.IsActive()));
    text += fmt::format("\nIs Completed: <color={}>{}</color>", Colour(milestone.IsCompleted()),
                        Shown(milestone.IsCompleted()));
}

// An empty list gives the header alone. Each outcome ends with a rule, the last one included, and
// its optional parts are printed only when they hold something.
std::string OutcomesText(std::string_view header, const std::vector<Outcome>& outcomes) {
    std::string text(header);
    for (const Outcome& outcome : outcomes) {
        text += fmt::format("\nOutcome Type: {}", EnumName(outcome.OutcomeType));
        text += fmt::format("\nPoints: {}", outcome.Points);
        text += fmt::format("\nBonus Bank Fill Delta: {}", outcome.BonusBankFillDelta);
        if (outcome.CurrentMilestone) text += fmt::format("\nCurrent Milestone: {}", outcome.CurrentMilestone->Number);
        // The milestone list can be absent as well as empty, so its presence is tested before its
        // content.
        if (outcome.Milestones && !outcome.Milestones->empty()) {
            text += "\nCompleted Milestones:";
            for (const auto& milestone : *outcome.Milestones)
                if (milestone)
                    text +=
                        fmt::format("\n- Milestone {} (Completed: {})", milestone->Number, milestone->IsCompleted());
        }
        if (!outcome.Rewards.empty()) {
            text += "\nRewards:";
            for (const auto& reward : outcome.Rewards)
                if (reward)
                    text += fmt::format("\n- Reward: {} | Quantity: {}", RewardName(reward->Reward),
                                        reward->Reward ? reward->Reward->Quantity() : 0);
        }
        text += "\n" + std::string(Rule);
    }
    return text;
}

// One builder for two layouts. The screen layout leaves out the milestone count and the saved
// points, and colours the completed flag; the other prints that flag plain and puts it after the
// pending outcomes.
std::string SavedModelText(std::string_view header, const SeasonPassViewModelSavedModel& saved, bool screen) {
    std::string text(header);
    if (!screen) {
        text += fmt::format("\nTotal Milestones Saved: {}", saved.MilestoneStates.size());
        text += fmt::format("\nSaved Points: {}", saved.LastViewedPoints);
    }
    if (saved.LastViewedMilestone) {
        text += "\nLast View Milestone: ";
        AppendMilestone(text, *saved.LastViewedMilestone, std::nullopt);
    }
    if (screen) {
        text += fmt::format("\nIs Season Pass Completed: <color={}>{}</color>", Colour(saved.IsSeasonPassCompleted),
                            Shown(saved.IsSeasonPassCompleted));
        text += fmt::format("\nBonus Bank Saved Points: {}", saved.BonusBankCurrentPoints);
        text += fmt::format("\nPending Outcomes {}", saved.PendingOutcomes.size());
    } else {
        text += fmt::format("\nPending Outcomes {}", saved.PendingOutcomes.size());
        text += fmt::format("\nSeason Pass Completed {}", saved.IsSeasonPassCompleted);
        text += fmt::format("\nBonus Bank value {}", saved.BonusBankCurrentPoints);
    }
    return text;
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

// The error must arrive by reference: typeid then names the type actually thrown, such as
// std::runtime_error, and not the base class.
void LogException(const std::exception& error) {
    // C++ exceptions carry no stack; the type of the exception stands in its place.
    LogError(std::string(error.what()) + "\n" + TypeName(typeid(error)));
}

void LogScreen(std::string_view message) {
    Logger.LogScreen(message);
}

void LogScreenError(std::string_view message) {
    Logger.LogScreenError(message);
}

// Written as four entries: general state, milestones with their rewards, paths, and the bonus
// bank.
void LogModel(const SeasonPassModel& model) {
    std::string text = "<color=cyan>Season Pass Model Created:</color>";
    text += "\nStart Date: " + model.StartDate.ToString();
    text += "\nEnd Date: " + model.EndDate.ToString();
    // The enrollment date is held as seconds since the Unix epoch, so a value of 0 prints as the
    // start of 1970.
    text += "\nEnrollment Date: " + DateTime::UnixEpoch().AddSeconds(double(model.EnrollmentDate)).ToString();
    text += fmt::format("\nTotal Paths: {}", model.Paths().size());
    text += fmt::format("\nTotal Milestones: {}", model.Milestones().size());
    text += fmt::format("\nPoints: {}", model.Points());
    // Only the clock is converted to local time; the dates above are printed without conversion,
    // which matters when comparing them.
    text += "\nCurrent Time: " + SeasonPassProxy::GetSecuredDateTime().ToLocalTime().ToString();
    text += fmt::format("\nIs Pass Complete: <color={}>{}</color>", Colour(model.IsPassComplete),
                        Shown(model.IsPassComplete));
    text += fmt::format("\nIs Enrolled: <color={}>{}</color>", Colour(model.IsEnrolled()), Shown(model.IsEnrolled()));
    Log(text);

    std::string milestones = "<color=yellow>Milestones:</color>";
    for (const auto& milestone : model.Milestones()) {
        AppendMilestone(milestones, *milestone, model.Points());
        AppendRewards(milestones, *milestone);
        milestones += "\n" + std::string(Rule);
    }
    Log(milestones);

    std::string paths = "<color=yellow>Paths:</color>";
    for (const auto& [type, path] : model.Paths())
        paths += fmt::format("\nPath: <color=lightblue>{}</color> - Is Active: <color={}>{}</color>", EnumName(type),
                             Colour(path->IsActive), Shown(path->IsActive));
    Log(paths);

    const BonusBank& bank = model.Bank;
    Log(fmt::format("<color=magenta>Bonus Bank:</color>\nCapacity: {}\nPoints Required for Fill: {}\nCurrent Value: "
                    "{}\nReward Per Fill: {} | Quantity: {}",
                    bank.Capacity, bank.PointsRequiredForFill, bank.Value, EnumName(bank.RewardPerFill.Type()),
                    bank.RewardPerFill.Quantity()));
}

void LogOutcomes(const std::vector<Outcome>& outcomes) {
    Log(OutcomesText("<color=green>Outcomes:</color>", outcomes));
}

void LogScreenOutcomes(const std::vector<Outcome>& outcomes) {
    Log(OutcomesText("<color=green>Screen Outcomes:</color>", outcomes));
}

// The first entry gives only the number of pending outcomes; their details follow in a second
// entry, which is written even when there are none.
void LogSavedModel(const SeasonPassViewModelSavedModel& saved) {
    Log(SavedModelText("<color=red>Season Pass Saved View Model:</color>", saved, false));
    LogOutcomes(saved.PendingOutcomes);
}

// These dumps go through Log and not LogScreen, which is why the header carries the screen tag
// itself.
void LogScreenSavedModel(const SeasonPassViewModelSavedModel& saved) {
    Log(SavedModelText("<color=red>[Season Pass Screen] Season Pass Saved View Model:</color>", saved, true));
    LogScreenOutcomes(saved.PendingOutcomes);
}

void LogBadgeSavedModel(const SeasonPassBadgeViewModelSavedModel& saved) {
    Log(fmt::format("<color=red>Season Pass Badge Saved View Model:</color>\nLast View Points: {}\nLast View Pending "
                    "Rewards: {}\nLast View Milestone: {}\nLast View Keys: {}",
                    saved.LastViewPoints, saved.LastViewPendingRewards, saved.LastViewMilestone, saved.LastViewKeys));
}

} // namespace pitfold::SeasonPassLogger
