#pragma once

#include "engine/anim/Tween.h"
#include "engine/physics/Contacts.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Rigidbody;

/// Wobbles an item's model when it lands hard.
class FallingItemBouncy final : public Component, public ICollisionListener {
public:
    void Describe(Fields& fields) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Ref<Node> _rendererTransform;
    Ref<Rigidbody> _rigidbody;
    Tween _bounce;
};

} // namespace pitfold
