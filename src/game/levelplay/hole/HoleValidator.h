#pragma once

#include "engine/physics/Contacts.h"
#include "engine/scene/Component.h"

namespace pitfold {

/// The top of the shaft. An item that leaves it at the bottom has been swallowed.
class HoleValidator final : public Component, public ITriggerListener {
public:
    void OnTriggerExit(Ref<Collider> other) override;
};

} // namespace pitfold
