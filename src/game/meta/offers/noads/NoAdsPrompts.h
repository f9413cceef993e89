#pragma once

#include "core/async/Task.h"
#include "core/object/Ref.h"

namespace pitfold {

class ILogger;
class UILegacyFeatureBadge;

/// The prompts that sell the way out of advertisements: the one-time question before the first level with
/// interstitials, the no-ads pack and its home badge. What they have shown lives as long as the process.
class NoAdsPrompts {
public:
    static NoAdsPrompts& Instance();

    /// The one-time question before the first level with interstitials. True when it opened, and then only one of
    /// the two continuations ever runs.
    bool ShowAdsChoicePopupIfAppropriate(Action onPlayWithAdsChosen, Action onOfferChecked);
    /// The no-ads pack, when the player asks for it.
    void ShowNoAdsOfferingPopup();
    /// The no-ads pack at the first home visit of the run, when it is due; says whether it showed.
    Task<bool> ShowNoAdsOfferingPopupIfAppropriate();
    /// Shows the home screen's no-ads badge from its level on, while the pack is for sale and not yet bought.
    void UpdateNoAdsButtonVisibility(Ref<UILegacyFeatureBadge> badge);

    bool HasShownNoAdsPopup = false;

private:
    NoAdsPrompts();

    std::shared_ptr<ILogger> _logger;
    bool _hasCheckedWhetherToShowNoAdsPopup = false;
};

} // namespace pitfold
