#include "game/meta/framework/OwnerSpan.h"

namespace pitfold {

OwnerSpan::OwnerSpan() = default;

OwnerSpan::~OwnerSpan() = default;

Owner OwnerSpan::Begin() {
    End();
    _span = std::make_unique<Object>();
    return _span.get();
}

void OwnerSpan::End() {
    // Cleared before the old span dies, so that what its ending runs sees no span under way.
    std::unique_ptr<Object> ending = std::move(_span);
}

Owner OwnerSpan::Current() const {
    return static_cast<const Object*>(_span.get());
}

} // namespace pitfold
