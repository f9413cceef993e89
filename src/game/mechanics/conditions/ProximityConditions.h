#pragma once

#include "game/mechanics/ICondition.h"

namespace pitfold {

class Node;

/// A polled condition on a node: the one that content names, or else the item's.
class NodeCondition : public PolledCondition {
public:
    void Describe(Fields& fields) override;
    void StartCondition(Ref<EffectController> controller) override;
    void CheckCondition() final;

protected:
    virtual void Check(const Node& target) = 0;

private:
    Ref<Node> _transform;
};

/// Reports each time that the hole's rim comes within `Distance`, and each time that it leaves.
class ContinuousProximityCondition : public NodeCondition {
public:
    void Describe(Fields& fields) override;
    void StartCondition(Ref<EffectController> controller) override;

    float Distance = 0;

protected:
    void Check(const Node& target) override;
};

} // namespace pitfold
