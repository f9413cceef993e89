#pragma once

#include "engine/physics/Contacts.h"
#include "engine/scene/Component.h"

namespace pitfold {

/// Makes ground decorations duck while the hole is under them.
class HoleGroundTrigger final : public Component, public ITriggerStayListener {
public:
    void OnTriggerStay(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;
};

} // namespace pitfold
