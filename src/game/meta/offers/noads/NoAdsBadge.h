#pragma once

#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"

namespace pitfold {

/// The home screen's way to the no-ads pack: from its level on, while the pack is for sale and the player has not
/// bought it.
class NoAdsBadge final : public UILegacyFeatureBadge {
public:
    void Init() override;
    MetaFeatureBadgePosition Position() const override;
    void OnClickButton();

private:
    void Refresh();
};

} // namespace pitfold
