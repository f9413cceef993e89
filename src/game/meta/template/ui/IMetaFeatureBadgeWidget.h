#pragma once

#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"

namespace pitfold {

class Button;
class IMetaFeatureBadgeViewModel;

/// What the controller asks of the badge that its asset provider makes, a component: the home badge manager places it.
class IMetaFeatureBadgeWidget : public IMetaFeatureBadge {
public:
    virtual void Init(std::shared_ptr<IMetaFeatureBadgeViewModel> viewModel) = 0;
    /// Gives the button back its own tap, after a tutorial hand borrowed it.
    virtual void InitOnClick() = 0;
    virtual Ref<Button> GetButton() const = 0;
};

} // namespace pitfold
