#pragma once

#include "core/async/Task.h"
#include "game/meta/template/ui/MetaFeatureScreenViewModel.h"

namespace pitfold {

/// What the controller asks of its badge's view model.
class IMetaFeatureBadgeViewModel : public IMetaFeatureViewModel {
public:
    /// `onboarding` runs on a tap while the player may join; the commands open the other screens.
    virtual void RegisterCommands(std::function<Task<>()> onboarding,
                                  const MetaFeatureOpenScreenCommands& commands) = 0;
    /// Reads the model again; never from a constructor, since a derived view model is not whole there yet.
    virtual void CacheData() = 0;
    /// What the badge animates on a home visit.
    virtual Task<> ProcessHomeAnimationsAsync() = 0;
    virtual void Dispose() = 0;
};

} // namespace pitfold
