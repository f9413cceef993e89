#pragma once

#include "core/async/Task.h"
#include "core/data/Json.h"
#include "core/object/Event.h"

namespace pitfold {

class Adverts;
class IAdverts;

/// The SDK starts in two phases.
class INimbraInitialization {
public:
    virtual ~INimbraInitialization() = default;

    /// The first phase: the SDK's own settings, logging, identifiers and analytics. It needs no network. The host
    /// starts it before the first scene; asking again gives the same task.
    virtual Task<> PreInitializeAsync() = 0;
    virtual bool IsPreInitializationCompleted() const = 0;
    /// The second phase, after the first: the remote configuration. Asking again gives the same task.
    virtual Task<> InitializeAsync() = 0;
    virtual bool IsInitialized() const = 0;

    Event<> PreInitializationCompleted;
};

class INimbraAnalytics {
public:
    virtual ~INimbraAnalytics() = default;

    virtual void TrackAttributionEvent(const std::string& nameOrToken, const Json& parameters = {}) = 0;
    /// Attributes are batched, and reach the A/B service at most once a minute.
    virtual void SetUserAttributes(const Json& attributes) = 0;
    void SetUserAttribute(std::string name, Json value) {
        SetUserAttributes(Json::Object({{std::move(name), std::move(value)}}));
    }
};

/// The way into the publishing SDK. Main thread only.
class Nimbra {
public:
    static INimbraInitialization& Initialization();
    static INimbraAnalytics& Analytics();

    /// The ads facade, once the second phase has made it; null before, or when it could not be made.
    static inline std::shared_ptr<pitfold::Adverts> Adverts;
    static IAdverts* Ads();
};

} // namespace pitfold
