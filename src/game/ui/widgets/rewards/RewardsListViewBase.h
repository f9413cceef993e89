#pragma once

#include "engine/scene/Component.h"
#include "game/config/RewardsForward.h"

namespace pitfold {

class RectTransform;

/// A widget that lists rewards.
class RewardsListViewBase : public Component {
public:
    /// The rects that lay the rewards out.
    virtual std::vector<Ref<RectTransform>> Containers() const = 0;
    virtual void SetRewards(const std::vector<RewardSettings>& rewards) = 0;
};

} // namespace pitfold
