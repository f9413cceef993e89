#pragma once

#include "game/meta/template/ui/MetaFeatureBadgeViewModel.h"

namespace pitfold {

class OnlineFeatureLogicService;
class OnlineFeatureModel;

/// The badge of a feature whose events come from the backend. Before a tap opens anything it checks that the player's
/// team may take part and fetches the event again; a waiting feature is highlighted only for a team that may join.
class OnlineFeatureBadgeViewModel : public MetaFeatureBadgeViewModel {
public:
    OnlineFeatureBadgeViewModel(std::shared_ptr<OnlineFeatureModel> model,
                                std::shared_ptr<OnlineFeatureLogicService> logicService);

    std::string ViewModelId() const override { return "OnlineFeatureBadgeViewModel"; }
    bool GetShouldHighlightBadge() const override;
    /// Only a team that may take part has something to start.
    bool GetCanStart() const override;
    bool ShouldViewFinishedBadgeWithoutRewards() const override;
    /// Fetches the event; without one, says that a connection is needed and answers false.
    virtual Task<bool> CanOpenMainScreenAsync();

    const std::shared_ptr<OnlineFeatureModel> OnlineModel;
    const std::shared_ptr<OnlineFeatureLogicService> LogicService;

protected:
    Task<> OnOngoingBadgeClickAsync() override;
    /// The same as a running event's: the backend's event says what the main screen shows.
    Task<> OnFinishedBadgeClickAsync() override;
    Task<> OnWaitingToOnboardBadgeClickAsync() override;
};

} // namespace pitfold
