#include "game/framework/OwnerSpan.h"

namespace pitfold {

/// Told by the enclosing owner when it ends, so that the span ends with it.
struct OwnerSpanEnding final : PendingWork {
    explicit OwnerSpanEnding(OwnerSpan& span) : span(span) {}
    void Abandon() override { span.End(); }
    OwnerSpan& span;
};

struct OwnerSpan::Span final : Object {
    /// Held here, so that the enclosing owner's weak reference lapses once the span is over.
    std::shared_ptr<OwnerSpanEnding> ending;
};

OwnerSpan::OwnerSpan() = default;

OwnerSpan::~OwnerSpan() = default;

Owner OwnerSpan::Begin(Owner within) {
    End();
    if (!within.IsAlive()) return Current();
    _span = std::make_unique<Span>();
    if (const Object* enclosing = within.Handle().Resolve()) {
        _span->ending = std::make_shared<OwnerSpanEnding>(*this);
        enclosing->Attach(_span->ending);
    }
    return Current();
}

Owner OwnerSpan::Continue(Owner within) {
    return IsUnderWay() ? Current() : Begin(within);
}

void OwnerSpan::End() {
    // Cleared before the old span dies, so that what its ending runs sees no span under way.
    const std::unique_ptr<Span> ending = std::move(_span);
}

Owner OwnerSpan::Current() const {
    return static_cast<const Object*>(_span.get());
}

bool OwnerSpan::IsUnderWay() const {
    return _span != nullptr;
}

} // namespace pitfold
