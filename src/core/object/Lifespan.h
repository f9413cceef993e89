#pragma once

#include <memory>

#include "core/object/Ref.h"

namespace pitfold {

/// An owner that ends and begins again, for what an object listens to while it is started, shown or playing: what
/// is subscribed, delayed or tweened under `Current()` ends at the next `Begin` or `End`, or with the lifespan. So
/// stopping undoes nothing by hand, and starting again never doubles a listener. Outside a span the owner has ended
/// already.
class Lifespan {
public:
    /// Ends the span under way, if any, and begins a new one.
    void Begin() { _span = std::make_unique<Object>(); }
    void End() { _span.reset(); }
    bool IsLive() const { return _span != nullptr; }
    Owner Current() const { return _span.get(); }

private:
    std::unique_ptr<Object> _span;
};

} // namespace pitfold
