#pragma once

#include "core/object/Object.h"

namespace pitfold {

class MetaFeatureAnalyticsHandler;
class MetaFeatureModel;
struct LevelCompletedData;

/// The one place where a feature's saved state changes in answer to what happens around it. Each entry point updates
/// the common fields, calls the hook that a feature overrides for its own logic, marks the state dirty and saves it.
/// Only the controller calls the entry points, and only when its own conditions hold.
class MetaFeatureLogicService : public Object {
public:
    MetaFeatureLogicService(std::shared_ptr<MetaFeatureModel> model,
                            std::shared_ptr<MetaFeatureAnalyticsHandler> analyticsHandler);

    /// Ends whatever it left running, such as a fetch, with the feature.
    void Dispose() {
        ExpireHandle();
        AbandonWork();
    }

    void OnboardingOpened();
    void MainScreenOpened();
    void MainScreenClosed();
    void InfoScreenOpened();
    void CooldownScreenOpened();
    void FinishedScreenClosed();
    void LevelSetup();
    void LevelStarted(bool triggeredProgression);
    void LevelCompleted(const LevelCompletedData& data);
    void LevelFailed(bool quit);
    void PlayerRevived();
    void FeatureEnded();
    void Onboard();
    /// Grants every pending reward under `source`. A grant that throws keeps that reward, and those after it, pending.
    void ClaimPendingRewards(const std::string& source);
    void HandleAutoOnboarding(bool levelStarted);
    /// For progress that the backend must see at once.
    void PushInstantPlayerStateChange();

    const std::shared_ptr<MetaFeatureModel> Model;
    const std::shared_ptr<MetaFeatureAnalyticsHandler> AnalyticsHandler;

protected:
    virtual void OnOnboardingOpened() {}
    virtual void OnMainScreenOpened() {}
    virtual void OnMainScreenClosed() {}
    virtual void OnInfoScreenOpened() {}
    virtual void OnCooldownScreenOpened() {}
    virtual void OnFinishedScreenClosed() {}
    virtual void OnLevelStarted(bool triggeredProgression) {}
    virtual void OnLevelCompleted(const LevelCompletedData& data) {}
    virtual void OnLevelFailed(bool quit) {}
    virtual void OnPlayerRevived() {}
    virtual void OnOnboard() {}
    virtual void OnClaimPendingRewards() {}
    virtual void OnFeatureEnded() {}
    /// Whether an onboarding now joins an event that the player has not joined before. One joined again, as an event
    /// that a clock set back put aside, is the same event and is counted once.
    virtual bool JoinsANewEvent() const { return true; }

private:
    void LevelEnded(bool quit);
    void HandleShownFinishedBadge();
};

} // namespace pitfold
