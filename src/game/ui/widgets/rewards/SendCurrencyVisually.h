#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class ObjectPool;

/// Flies coins from the middle of its rect to a counter.
class SendCurrencyVisually final : public Component {
public:
    static inline Ref<SendCurrencyVisually> instance;

    /// `onComplete` runs when the last has landed.
    void SendVisualCurrency(int numberOfCurrencies, Ref<ObjectPool> objectToSendPool, Ref<Node> target,
                            Action onComplete = {});

private:
    void OnCreate() override { instance = this; }
};

} // namespace pitfold
