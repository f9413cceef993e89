#pragma once

#include "engine/scene/Component.h"

/// For code that is handed either a node or one of its components.
namespace pitfold::ComponentHolderProtocol {

/// Empty for any other kind of object.
inline Ref<Node> GetSceneObject(Ref<Object> uo) {
    const Ref<Component> component = uo.As<Component>();
    return component ? component->GetNode() : uo.As<Node>();
}

/// Throws for any other kind of object.
template <class T>
Ref<T> GetComponent(Ref<Object> uo) {
    const Ref<Node> node = GetSceneObject(uo);
    if (!node) throw std::invalid_argument("Only nodes and components are supported.");
    return node->Get<T>();
}

} // namespace pitfold::ComponentHolderProtocol
