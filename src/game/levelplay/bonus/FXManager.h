#pragma once

#include "game/util/SingletonMB.h"

namespace pitfold {

class FallingItem;
class ObjectPool;

/// Plays pooled effects on items.
class FXManager final : public SingletonMB<FXManager> {
public:
    void Describe(Fields& fields) override;
    void PlayGigantismFX(Ref<FallingItem> item);

    Ref<ObjectPool> GigantismFXPool;
};

} // namespace pitfold
