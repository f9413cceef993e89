/*
 * Sends the team event's three server calls and passes their answers to the team event, which is
 * looked up afresh through the feature manager for each use. The answer to GetTeamEventData is
 * kept in TeamEventDataResult before it is handed on. An update depends on that stored result:
 * OnTeamEventUpdated puts the new event into it and drops the answer if there is none. The window
 * is handed straight on and is not stored. An answer that cannot be parsed is logged and changes
 * nothing.
 */
#include "game/backend/hosted/PlayfabTeamEventModule.h"

#include "game/backend/BackendRequestFailureDetails.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/Rewards.h"
#include "game/registry/IFeatureManager.h"
#include "platform/hosted/HostedModels.h"

namespace pitfold {
namespace {

// Null when there is no feature manager or it has no such feature, so callers test the result. It
// is asked again for each answer, because the feature present when a call was sent may be gone by
// then.
std::shared_ptr<ITeamEventReceiver> Receiver() {
    const IFeatureManager* features = IFeatureManager::Current();
    return features ? features->GetFeature<ITeamEventReceiver>() : nullptr;
}

constexpr const char* ModuleName = "PlayfabTeamEventModule";

// The returned callback owns its copy of the action, since it can run long after the caller's
// string is gone.
FunctionFailureCallback LogFailure(std::string action) {
    return
        [action = std::move(action)](const BackendRequestFailureDetails& failure) { failure.Log(ModuleName, action); };
}

} // namespace

void VariationData::Describe(Fields& fields) {
    fields("Checkpoint", Checkpoint);
    fields("rewards", rewards);
}

void TeamEventDifficultyVariation::Describe(Fields& fields) {
    fields("variationData", variationData);
}

void TeamEventData::Describe(Fields& fields) {
    fields("StartTimestamp", StartTimestamp);
    fields("EndTimestamp", EndTimestamp);
    fields("Difficulty", Difficulty);
    fields("ActiveContributionsMap", ActiveContributionsMap);
    fields("InactiveContributionsMap", InactiveContributionsMap);
}

// Points of members who left still count, so a departure does not lower the total: 30 and 20 in
// the active map and 15 in the inactive one give 65. Two empty maps give 0.
int TeamEventData::GetTotalScore() const {
    int total = 0;
    for (const auto& map : {&ActiveContributionsMap, &InactiveContributionsMap})
        for (const auto& [player, points] : *map)
            total += points;
    return total;
}

void GetTeamEventDataResult::Describe(Fields& fields) {
    fields("CurrentTeamEventData", CurrentTeamEventData);
    fields("NextEventTimestamp", NextEventTimestamp);
    fields("Rewards", Rewards);
}

void GetTeamEventWindowResult::Describe(Fields& fields) {
    fields("Start", Start);
    fields("End", End);
}

void PlayfabTeamEventModule::GetTeamEventData(std::optional<int64_t> joinedEventStart) {
    // Without a joined event the argument is still sent, as a JSON null.
    const Json stamp = joinedEventStart ? Json(*joinedEventStart) : Json();
    Log::Info("Get TeamEvent data - current timestamp: {}", stamp.IsNull() ? std::string() : stamp.Dump());
    IPlayfabManager::CallServer(
        "GetTeamEventData", Json::Object({{"currentStartTimestamp", stamp}}),
        [this](const ExecuteFunctionResult& result) { OnTeamEventData(result.FunctionResult); },
        LogFailure("get team event data (GetTeamEventData)"));
}

void PlayfabTeamEventModule::UpdateTeamEventData(int scoreToAdd) {
    const std::shared_ptr<ITeamEventReceiver> feature = Receiver();
    if (!feature) return;
    // The event comes from the feature and not from TeamEventDataResult. Its start timestamp goes
    // with the points, and a mismatch is one of the reasons for the null that OnTeamEventUpdated
    // handles.
    const std::shared_ptr<TeamEventData> event = feature->CurrentTeamEventData();
    if (!event)
        return Log::Warning("[PlayfabTeamEventModule]: Skipping UpdateTeamEventData - CurrentTeamEventData is null "
                            "(event ended, player left team, or not initialized)");
    Log::Info("Team Event: Start update team event data with score: {} and timestamp: {}", scoreToAdd,
              event->StartTimestamp);
    IPlayfabManager::CallServer(
        "UpdateTeamEventData",
        Json::Object({{"startTimestamp", event->StartTimestamp}, {"collectiblesScore", scoreToAdd}}),
        [this](const ExecuteFunctionResult& result) { OnTeamEventUpdated(result.FunctionResult); },
        LogFailure("update team event data (UpdateTeamEventData)"));
}

void PlayfabTeamEventModule::GetTeamEventWindow() {
    Log::Info("Team Event: Get team event window call");
    IPlayfabManager::CallServer(
        "GetTeamEventWindow", Json(),
        [this](const ExecuteFunctionResult& result) { OnTeamEventWindow(result.FunctionResult); },
        LogFailure("get team event window (GetTeamEventWindow)"));
}

void PlayfabTeamEventModule::OnTeamEventData(const Json& result) {
    std::shared_ptr<GetTeamEventDataResult> answer;
    try {
        answer = std::make_shared<GetTeamEventDataResult>(FromJson<GetTeamEventDataResult>(result));
    } catch (const std::exception& error) {
        return Log::Error("[PlayfabTeamEventModule]: Failed to deserialize team event data result - {}", error.what());
    }
    TeamEventDataResult = answer;
    if (const std::shared_ptr<ITeamEventReceiver> feature = Receiver()) {
        // Without a running event the rewards are withheld too, even if the answer has some, while
        // the time of the next event is still passed on.
        const bool running = answer->CurrentTeamEventData != nullptr;
        feature->OnTeamResultsReceivedFromServer(running ? answer->CurrentTeamEventData : nullptr,
                                                 running ? answer->Rewards : nullptr, answer->NextEventTimestamp);
    }
}

void PlayfabTeamEventModule::OnTeamEventUpdated(const Json& result) {
    Log::Info("Team Event: Update team event data response received");
    if (result.IsNull())
        return Log::Warning("[PlayfabTeamEventModule]: Server returned null for UpdateTeamEventData - event may have "
                            "expired, player may have left team, or timestamp mismatch");
    if (!TeamEventDataResult)
        return Log::Warning("[PlayfabTeamEventModule]: TeamEventDataResult is null - team event was likely reset "
                            "while waiting for server response");
    std::shared_ptr<TeamEventData> event;
    try {
        event = std::make_shared<TeamEventData>(FromJson<TeamEventData>(result));
    } catch (const std::exception& error) {
        return Log::Error("[PlayfabTeamEventModule]: Failed to deserialize updated team event data result - {}",
                          error.what());
    }
    // Just the event is replaced: the rewards and the next timestamp of the earlier answer stay.
    // The stored result and the feature then share this one object.
    TeamEventDataResult->CurrentTeamEventData = event;
    if (const std::shared_ptr<ITeamEventReceiver> feature = Receiver()) {
        feature->SetCurrentTeamEventData(event);
        // After the set, so that the check meets the new points.
        feature->CheckIfTeamRewardsAvailable();
    }
}

void PlayfabTeamEventModule::OnTeamEventWindow(const Json& result) {
    std::shared_ptr<GetTeamEventWindowResult> window;
    try {
        // A null answer is no error here: window stays null and the feature gets it, so
        // TeamEventWindowReceived has to accept null.
        if (!result.IsNull())
            window = std::make_shared<GetTeamEventWindowResult>(FromJson<GetTeamEventWindowResult>(result));
    } catch (const std::exception& error) {
        return Log::Error("[PlayfabTeamEventModule]: Failed to deserialize team event window result - {}",
                          error.what());
    }
    if (const std::shared_ptr<ITeamEventReceiver> feature = Receiver()) feature->TeamEventWindowReceived(window);
}

} // namespace pitfold
