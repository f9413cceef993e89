#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class Indicator;

/// Copies of one indicator. Any that is not active counts as free.
class IndicatorPool : public Component {
public:
    void Describe(Fields& fields) override;
    /// Empty when all are in use and the pool may not grow.
    Ref<Indicator> GetPooledObject();

private:
    void Start() override;
    Ref<Indicator> AddCopy();

    Prefab<Indicator> _pooledObject;
    int _pooledAmount = 0;
    bool _willGrow = true;
    std::vector<Ref<Indicator>> _pooledObjects;
};

class ArrowObjectPool final : public IndicatorPool {
public:
    static inline Ref<IndicatorPool> current;

private:
    void OnCreate() override { current = this; }
};

class BoxObjectPool final : public IndicatorPool {
public:
    static inline Ref<IndicatorPool> current;

private:
    void OnCreate() override { current = this; }
};

} // namespace pitfold
