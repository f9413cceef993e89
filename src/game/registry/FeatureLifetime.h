#pragma once

#include "core/object/Ref.h"

namespace pitfold {

/// What a feature makes during one run of the game scene belongs to its lifetime, which begins when the feature
/// manager or the bootstrapper makes the feature and ends right after its `Dispose`, as `WhileEnabled()` ends at a
/// component's `OnDisable`. A subscription, delayed call, countdown or tween given `Lifetime()` ends then, and so
/// does a coroutine whose first parameter is `LifetimeScope()`: nothing of the feature runs after it, whoever still
/// holds the feature, and nothing needs undoing by hand.
class FeatureLifetime {
public:
    FeatureLifetime();
    virtual ~FeatureLifetime();
    FeatureLifetime(const FeatureLifetime&) = delete;
    FeatureLifetime& operator=(const FeatureLifetime&) = delete;

    /// Stops what the feature does that does not simply end with its lifetime.
    virtual void Dispose() = 0;

    /// For whoever made the feature: disposes of it, then ends its lifetime, even if `Dispose` throws.
    void EndLifetime();
    bool IsLifetimeOver() const;

protected:
    /// Once the lifetime has ended, an owner that has ended already.
    Owner Lifetime() const;
    /// The first parameter of a coroutine that lives no longer than the feature's lifetime. Taken by reference, as a
    /// member coroutine takes its object; the frame never resumes once the lifetime is over.
    const Object& LifetimeScope() const;

private:
    struct Span;
    std::unique_ptr<Span> _span;
};

} // namespace pitfold
