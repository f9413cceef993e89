#pragma once

#include <map>

#include "sdk/analytics/AnalyticsEvent.h"

namespace pitfold {

/// Empty keys are not sent.
struct DesignDimensions {
    std::string Key1;
    std::string Key2;
    std::string Key3;
    std::string Key4;
    std::string Key5;
    std::optional<float> Score;
};

enum class ResourceFlowType { Undefined, Source, Sink };
ENUM_NAMES(ResourceFlowType, Undefined, Source, Sink)

enum class ResourceFlowReason { RewardedVideoAd, InterstitialAd, InAppPurchase, Progression, Obsolete, Other };
ENUM_NAMES(ResourceFlowReason, RewardedVideoAd, InterstitialAd, InAppPurchase, Progression, Obsolete, Other)

/// What the game reports through. `parameters` and `extra` are JSON objects, or null. Safe on any thread.
class Analytics {
public:
    /// The name and the parameters' names are sent in underscore case.
    static EventId CustomEvent(std::string_view eventName, Json parameters = {}, Json extra = {});
    /// Under an id of the caller's, which a record kept for sending again after a crash keeps, so that the collector
    /// counts it once however often it arrives.
    static void CustomEventAs(const EventId& id, std::string_view eventName, Json parameters);
    static EventId DesignEvent(std::string eventName, DesignDimensions dimensions = {}, Json extra = {});
    static EventId ResourceFlowEvent(ResourceFlowType flowType, std::string currency, float flowAmount,
                                     float finalAmount, std::string itemType, std::string itemId,
                                     ResourceFlowReason flowReason, EventId triggeredByEventId = {}, Json extra = {});

    static EventId LevelStarted(int levelId, Json extra = {});
    static EventId LevelFailed(std::string reason, std::optional<float> percentCompleted = {}, Json extra = {});
    static EventId LevelCompleted(Json extra = {});
    static EventId TutorialStepStarted(int step, Json extra = {});
    static EventId TutorialStepFailed(Json extra = {});
    static EventId TutorialStepCompleted(Json extra = {});
    static EventId GameEnded(Json extra = {});

    static EventId MainMenuLoaded(Json extra = {});
    static EventId GameplayStarted(Json extra = {});
    static EventId MenuOpened(std::string menuName, Json extra = {});
    static EventId MenuClosed(std::string menuName, Json extra = {});

    static std::map<std::string, std::string> GetUserProperties();
    /// The level last started, or 0.
    static int CurrentLevelId();
    /// Always nothing: the SDK keeps no impression ids.
    static std::optional<std::string> GetCurrentImpressionIdFor(std::string_view placementId);
};

} // namespace pitfold
