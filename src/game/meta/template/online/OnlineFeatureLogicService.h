#pragma once

#include "core/async/Cancellation.h"
#include "core/async/Task.h"
#include "game/meta/template/MetaFeatureLogicService.h"
#include "game/meta/template/online/OnlineFeatureModel.h"

namespace pitfold {

/// The logic of a feature whose events come from the backend: it fetches the event for the player's team, decides
/// when a cached one is fetched again, and ends the player's event once it has expired. A feature supplies the fetch
/// and its own progress after a level.
class OnlineFeatureLogicService : public MetaFeatureLogicService {
public:
    OnlineFeatureLogicService(std::shared_ptr<OnlineFeatureModel> model,
                              std::shared_ptr<MetaFeatureAnalyticsHandler> analyticsHandler);

    /// A refresh from the home screen always fetches while there is a connection; others go by the cache's age.
    Task<> RefreshOnlineDataAsync(bool homeScreenFetch);
    /// True when a fetch ran and succeeded.
    Task<bool> TryRefreshDTOAsync(bool forceFetch);
    /// One attempt, which never throws.
    virtual Task<bool> TryFetchDTOAsync();
    /// Ends the player's event once its description says it has expired; at most once.
    void OnlineEventEnd();
    /// Marks the final rewards as claimed, once none are pending.
    void TryFinalizeEvent();

    const std::shared_ptr<OnlineFeatureModel> OnlineModel;

protected:
    /// The feature's call for its team's event. It must honour the token, and may give null or throw.
    virtual Task<std::shared_ptr<OnlineFeatureDataResponse>> FetchAsync(CancellationToken token) = 0;
    /// The feature's step after a won level of a running event.
    virtual void TriggerProgression() = 0;
    virtual void OnDTORefreshed(bool hasFetched, bool homeScreenFetch, MetaFeatureStatus status) {}
    /// The event has ended: a feature adds its final rewards to the pending ones here.
    virtual void OnOnlineEventEnd() {}
    /// The end and its final rewards are in the state, which a save is yet to write.
    virtual void OnOnlineEventEnded() {}

    void OnMainScreenClosed() override { TryFinalizeEvent(); }
    void OnFinishedScreenClosed() override { TryFinalizeEvent(); }
    void OnClaimPendingRewards() override { TryFinalizeEvent(); }
    void OnLevelCompleted(const LevelCompletedData& data) override;
    void OnOnboard() override;
    /// An event whose record says that the player onboarded into it has been counted.
    bool JoinsANewEvent() const override;

private:
    OnlineFeatureState& OnlineState() const { return OnlineModel->OnlineState(); }
    /// Steps out of the player's event when it was made in a window past the next one: true if it did.
    bool SetAsideAnEventTooFarAhead();
    std::string FeatureName() const;
};

} // namespace pitfold
