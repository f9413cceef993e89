#pragma once

#include "core/object/Event.h"

namespace pitfold {

class Component;

/// An event that content can also listen to: a handler's name or a list of them, each "Method" (looked for from the
/// owner's node upwards) or "node.Method".
class BoundEvent : public Event<> {
public:
    /// Calls the handlers, then the subscribers.
    void Invoke(const Component& owner) const;

    std::vector<std::string> HandlerNames;
};
PITFOLD_DECLARE_VALUE(BoundEvent);

} // namespace pitfold
