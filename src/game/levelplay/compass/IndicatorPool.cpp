/*
 * Hands out copies of one indicator, reusing an inactive copy before it makes another. Taking a
 * copy does not mark it: the caller claims it by activating it and returns it by deactivating it.
 */
#include "game/levelplay/compass/IndicatorPool.h"

#include "game/levelplay/compass/Indicator.h"

namespace pitfold {

REGISTER_TYPE(ArrowObjectPool);
REGISTER_TYPE(BoxObjectPool);

void IndicatorPool::Describe(Fields& fields) {
    fields("pooledObject", _pooledObject);
    fields("pooledAmount", _pooledAmount);
    fields("willGrow", _willGrow);
}

void IndicatorPool::Start() {
    while (std::ssize(_pooledObjects) < _pooledAmount)
        AddCopy();
}

Ref<Indicator> IndicatorPool::GetPooledObject() {
    for (const Ref<Indicator>& indicator : _pooledObjects)
        if (indicator && !indicator->GetNode()->IsActiveSelf()) return indicator;
    // Growth may be off, yet a request that comes before Start still gets a copy while the amount
    // is not reached.
    return _willGrow || std::ssize(_pooledObjects) < _pooledAmount ? AddCopy() : nullptr;
}

Ref<Indicator> IndicatorPool::AddCopy() {
    const Ref<Indicator> copy = _pooledObjects.emplace_back(_pooledObject.Instantiate(GetNode()));
    copy->Activate(false);
    return copy;
}

} // namespace pitfold
