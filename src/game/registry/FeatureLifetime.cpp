#include "game/registry/FeatureLifetime.h"

namespace pitfold {

/// Ending expires its handle, which stops whatever names it as owner, and abandons the coroutines tied to it. The
/// object itself stays until the feature goes, so that `LifetimeScope()` never dangles.
struct FeatureLifetime::Span final : Object {
    void End() {
        ExpireHandle();
        AbandonWork();
    }
};

FeatureLifetime::FeatureLifetime() : _span(std::make_unique<Span>()) {}

FeatureLifetime::~FeatureLifetime() = default;

void FeatureLifetime::EndLifetime() {
    struct Ending {
        Span& span;
        ~Ending() { span.End(); }
    } ending{*_span};
    Dispose();
}

bool FeatureLifetime::IsLifetimeOver() const {
    return !_span->Handle().IsAlive();
}

Owner FeatureLifetime::Lifetime() const {
    return _span.get();
}

const Object& FeatureLifetime::LifetimeScope() const {
    return *_span;
}

} // namespace pitfold
