#pragma once

#include "game/mechanics/IEffect.h"

namespace pitfold {

class FallingItem;
class Node;

/// Does something, after a delay, to the other items within `Distance` of a node (by default the item).
class RangeEffect : public DelayedEffect {
public:
    void Describe(Fields& fields) override;
    /// Gathers the items.
    void Start(Ref<EffectController> controller) override;

    float Distance = 0;

protected:
    void Act() override;
    void Gather();
    virtual void Affect(FallingItem& item) = 0;

private:
    Ref<Node> _target;
    Ref<FallingItem> _ownItem;
    std::vector<Ref<FallingItem>> _affectedItems;
};

/// Pops the neighbouring bubbles.
class Effect_TriggerBubbleInRange final : public RangeEffect {
    void Affect(FallingItem& item) override;
};

} // namespace pitfold
