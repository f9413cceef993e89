#pragma once

#include "game/ui/home/badges/IBanner.h"

namespace pitfold {

/// What the controller asks of its banner's view model: the player's answer, and word of a join.
class IMetaFeatureBannerViewModel {
public:
    virtual ~IMetaFeatureBannerViewModel() = default;

    Event<> OnJoin;
    Event<> OnDecline;
    Event<> OnOnboarded;
};

/// And of the banner that its asset provider makes, which the banner manager shows.
class IMetaFeatureBannerWidget : public IBanner {
public:
    virtual void Initialize(std::shared_ptr<IMetaFeatureBannerViewModel> viewModel) = 0;
};

} // namespace pitfold
