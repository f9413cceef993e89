#pragma once

#include "engine/scene/Node.h"

namespace pitfold {

class Component;

/// Methods that content can call by name: from a button, an animation event or a timeline.
namespace Handlers {

using Caller = Action (*)(Component&);

bool Add(std::string name, Caller bind);
/// The handler of that name on the nearest component that has one, from `node` upwards; empty when there is none.
Action Find(Ref<Node> node, std::string_view name);

} // namespace Handlers

/// In the class's own .cpp, for a public method without arguments. Subclasses inherit it.
#define REGISTER_HANDLER(Type, Method)                                                                                 \
    [[maybe_unused]] static const bool PITFOLD_UNIQUE_NAME(handlerRegistered, __COUNTER__) =                           \
        ::pitfold::Handlers::Add(#Method, [](::pitfold::Component& component) -> ::pitfold::Action {                   \
            Type* self = dynamic_cast<Type*>(&component);                                                              \
            if (!self) return nullptr;                                                                                 \
            return ::pitfold::Guard(&component, [self] { (void)self->Method(); });                                     \
        })

} // namespace pitfold
