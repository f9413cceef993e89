#pragma once

#include "engine/scene/Component.h"

namespace pitfold::GameObjectExtensions {

inline void SafeSetActive(Ref<Node> node, bool value) {
    if (node) node->SetActive(value);
}

/// Looks at no more than `maxRecursionSteps` nodes, of which `target` is the first.
template <class T>
Ref<T> TryGetComponentInParent(Ref<Node> target, int maxRecursionSteps = 3) {
    for (int step = 0; target && step < maxRecursionSteps; ++step, target = target->Parent())
        if (const Ref<T> found = target->Get<T>()) return found;
    return {};
}

template <class T>
Ref<T> TryGetComponentInChildren(const Component& target) {
    return target.GetInChildren<T>(Search::IncludeInactive);
}

} // namespace pitfold::GameObjectExtensions
