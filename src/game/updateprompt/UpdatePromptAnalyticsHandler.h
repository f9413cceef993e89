#pragma once

#include "core/async/Task.h"
#include "core/object/Event.h"

namespace pitfold {

/// Which prompts apply to the installed version.
struct UpdatePromptModel {
    bool IsHardPrompt = false;
    bool IsSoftPrompt = false;
};

/// Counts prompts, skips and acceptances, and reports them. An acceptance is reported as closed only at the first
/// start of the updated game.
class UpdatePromptAnalyticsHandler final : public Object {
public:
    explicit UpdatePromptAnalyticsHandler(UpdatePromptModel model);

    void SendPendingAnalyticsIfNeeded();
    static void ResetLatestPrompt();

private:
    void OnScreenOpened();
    void IncrementPromptSkip();
    Task<> IncrementPromptAcceptance(Action continuation);
    void IncrementPromptCount();
    void TrackAnalyticsEvent(bool closing);

    UpdatePromptModel _model;
    bool _alreadyAccepted = false;
};

} // namespace pitfold
