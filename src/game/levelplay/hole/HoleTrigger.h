#pragma once

#include "engine/physics/Contacts.h"
#include "engine/scene/Component.h"

namespace pitfold {

class FallingItem;
class Hole;

/// The column over the opening. It lets in what fits, and remembers what lies there and does not.
class HoleTrigger final : public Component, public ITriggerListener {
public:
    bool IsHoleBigEnough(int itemActivationLevel) const;
    void ReTriggerLargeObjects();

    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;

private:
    void OnCreate() override;

    Ref<Hole> _hole;
    std::vector<Ref<FallingItem>> _tooBigItems;
};

} // namespace pitfold
