/*
 * Turns calls from the game into named events and hands them to `AnalyticsEventTracker`. The level
 * and tutorial methods also read or update `AnalyticsHistory`, which remembers the current level
 * and step. Failures and completions take no level or step number, so the matching start has to be
 * reported first. Completing a level also sends an attribution event, apart from the tracker.
 */
#include "sdk/analytics/Analytics.h"

#include "core/async/Workers.h"
#include "sdk/Nimbra.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "sdk/analytics/AnalyticsHistory.h"
#include "sdk/analytics/SdkEvents.h"
#include "sdk/logging/SdkLog.h"

namespace pitfold {
namespace {

using enum EventCategory;

AnalyticsHistory& History() {
    return AnalyticsHistory::Instance();
}

EventId Track(std::string name, EventCategory category, Json properties, Json extra = {}) {
    return AnalyticsEventTracker::TrackEvent(
        std::make_shared<NamedEvent>(std::move(name), category, std::move(properties), std::move(extra)));
}

// Both values come from the history, so what this returns depends on whether it is called before
// or after the history changes. Before any level was started both are 0.
Json CurrentLevelProperties() {
    return Json::Object({{"LevelId", History().CurrentLevelId()}, {"Attempts", History().CurrentLevel().Attempts}});
}

Json GameplayTimeProperties() {
    return Json::Object({{"GameplayTime", History().GameplaySeconds()}});
}

// Off the main thread it posts itself there and returns. The numbers are captured by copy, so a
// level started in the meantime does not change what is reported.
void ReportCompletionForAttribution(int levelId, int completedLevels) {
    if (!IsMainThread()) return PostToMain([=] { ReportCompletionForAttribution(levelId, completedLevels); });
    Nimbra::Analytics().TrackAttributionEvent(
        "level_completed", Json::Object({{"level_id", levelId}, {"completed_levels", completedLevels}}));
}

} // namespace

EventId Analytics::CustomEvent(std::string_view eventName, Json parameters, Json extra) {
    return Track(ToUnderscoreCase(eventName), custom_event, std::move(parameters), std::move(extra));
}

// Replaces the id that the constructor generated. This has to happen before tracking, because the
// tracker takes the event as const.
void Analytics::CustomEventAs(const EventId& id, std::string_view eventName, Json parameters) {
    auto event = std::make_shared<NamedEvent>(ToUnderscoreCase(eventName), custom_event, std::move(parameters));
    event->EventId = id;
    AnalyticsEventTracker::TrackEvent(std::move(event));
}

EventId Analytics::DesignEvent(std::string eventName, DesignDimensions dimensions, Json extra) {
    // The binding names the members by position, so it has to follow the order and the number of
    // fields in `DesignDimensions`.
    const auto& [key1, key2, key3, key4, key5, score] = dimensions;
    Json properties = Json::Object({{"Key1", key1}, {"Key2", key2}, {"Key3", key3}, {"Key4", key4}, {"Key5", key5}});
    // With Key1 "shop" and Key3 "gems", only those two remain. The score is added after this
    // filter, which reads each value as a string.
    std::erase_if(properties.EditMembers(), [](const JsonMember& key) { return key.Value.AsString().empty(); });
    if (score) properties.Set("Score", *score);
    return Track(std::move(eventName), design_event, std::move(properties), std::move(extra));
}

EventId Analytics::ResourceFlowEvent(ResourceFlowType flowType, std::string currency, float flowAmount,
                                     float finalAmount, std::string itemType, std::string itemId,
                                     ResourceFlowReason flowReason, EventId triggeredByEventId, Json extra) {
    // Nothing is tracked for a negative amount, and the caller gets the empty id, which means no
    // event. Zero passes.
    if (flowAmount < 0) {
        SdkLog("Analytics")
            ->LogError("flowAmount cannot be negative. If you want to track subtraction transaction, "
                       "please use ResourceFlowType.Sink with absolute flowAmount.");
        return {};
    }
    // An enum can hold a number cast from outside its list, which has no name to send. The check
    // relies on `RewardedVideoAd` staying the first value and `Other` the last.
    if (flowReason < ResourceFlowReason::RewardedVideoAd || flowReason > ResourceFlowReason::Other)
        flowReason = ResourceFlowReason::Other;
    Json properties = Json::Object({
        {"FlowType", EnumName(flowType)},
        {"Currency", std::move(currency)},
        {"FlowAmount", flowAmount},
        {"FinalAmount", finalAmount},
        {"ItemType", std::move(itemType)},
        {"ItemId", std::move(itemId)},
        {"FlowReason", EnumName(flowReason)},
        {"Reference", triggeredByEventId.empty() ? Json() : Json(triggeredByEventId)},
    });
    return Track("resource_flow", resource_event, std::move(properties), std::move(extra));
}

EventId Analytics::LevelStarted(int levelId, Json extra) {
    // The history goes first, so that the properties name the new level and `Attempts` counts this
    // try: the first start of a level sends 1.
    History().StartLevel(levelId);
    return Track("level_started", progression_event, CurrentLevelProperties(), std::move(extra));
}

// The history is left alone: the attempt was counted at the start, and the next start counts on
// from it. A percentage outside 0 to 1 only logs a warning and is still sent as given.
EventId Analytics::LevelFailed(std::string reason, std::optional<float> percentCompleted, Json extra) {
    if (percentCompleted && (*percentCompleted < 0 || *percentCompleted > 1))
        SdkLog("Analytics")->LogWarning("percentCompleted value is out of range (0-1). Please correct this value.");
    Json properties = CurrentLevelProperties();
    properties.Set("Reason", std::move(reason));
    properties.Set("PercentCompleted", percentCompleted);
    return Track("level_failed", progression_event, std::move(properties), std::move(extra));
}

EventId Analytics::LevelCompleted(Json extra) {
    const EventId id = Track("level_completed", progression_event, CurrentLevelProperties(), std::move(extra));
    const bool isFirstCompletion = History().CompleteLevel();
    // Read after `CompleteLevel`, so that the count includes this completion.
    ReportCompletionForAttribution(History().CurrentLevelId(), History().CompletedLevelCount());
    if (isFirstCompletion) {
        // Read again after `CompleteLevel`, which has just stored `CompletedAt`. Each start
        // overwrites `StartedAt`, so the duration covers the winning try alone: started at 100,
        // failed, started again at 160 and completed at 190 gives 30. Without a recorded start it
        // is 0.
        const LevelAnalytics level = History().CurrentLevel();
        Json properties = CurrentLevelProperties();
        properties.Set("Duration", level.StartedAt && level.CompletedAt ? *level.CompletedAt - *level.StartedAt : 0.0);
        Track("level_first_completion", progression_event, std::move(properties));
    }
    // The id of "level_completed", also when a first completion was tracked after it. `extra` went
    // with that event alone.
    return id;
}

EventId Analytics::TutorialStepStarted(int step, Json extra) {
    History().StartTutorialStep(step);
    Json properties = Json::Object({{"Step", step}, {"GameplayTime", History().GameplaySeconds()}});
    return Track("tutorial_step_started", progression_event, std::move(properties), std::move(extra));
}

// Leaves the step's stored start as it is, so the duration sent on completion includes the failed
// tries.
EventId Analytics::TutorialStepFailed(Json extra) {
    Json properties = Json::Object({{"Step", History().CurrentTutorialStep()}});
    return Track("tutorial_step_failed", progression_event, std::move(properties), std::move(extra));
}

EventId Analytics::TutorialStepCompleted(Json extra) {
    // `CompleteTutorialStep` stores the completion as well as returning the duration, so it must
    // run once for each event. It does not move on to another step.
    Json properties =
        Json::Object({{"Step", History().CurrentTutorialStep()}, {"Duration", History().CompleteTutorialStep()}});
    return Track("tutorial_step_complete", progression_event, std::move(properties), std::move(extra));
}

EventId Analytics::GameEnded(Json extra) {
    return Track("checkpoint", progression_event, Json::Object({{"CheckpointId", "game_ended"}}), std::move(extra));
}

EventId Analytics::MainMenuLoaded(Json extra) {
    return Track("main_menu_loaded", session_event, GameplayTimeProperties(), std::move(extra));
}

EventId Analytics::GameplayStarted(Json extra) {
    return Track("gameplay_started", session_event, GameplayTimeProperties(), std::move(extra));
}

EventId Analytics::MenuOpened(std::string menuName, Json extra) {
    return Track("menu_opened", session_event, Json::Object({{"MenuName", std::move(menuName)}}), std::move(extra));
}

EventId Analytics::MenuClosed(std::string menuName, Json extra) {
    return Track("menu_closed", session_event, Json::Object({{"MenuName", std::move(menuName)}}), std::move(extra));
}

std::map<std::string, std::string> Analytics::GetUserProperties() {
    return History().UserProperties();
}
int Analytics::CurrentLevelId() {
    return History().CurrentLevelId();
}
std::optional<std::string> Analytics::GetCurrentImpressionIdFor(std::string_view) {
    return {};
}

} // namespace pitfold
