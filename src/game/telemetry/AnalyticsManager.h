#pragma once

#include <typeindex>

#include "game/util/SingletonMB.h"

namespace pitfold {

class IAnalyticsHandler {
public:
    virtual ~IAnalyticsHandler() = default;
};

/// A handler that listens to the game for as long as it is registered.
class IEventSubscriber {
public:
    virtual ~IEventSubscriber() = default;

    virtual void SubscribeEvents() = 0;
    virtual void UnsubscribeEvents() = 0;
};

/// Owns the handlers of `handlers/`, which gather what the analytics events report, and hands each out by its class.
class AnalyticsManager final : public FunctioningSingletonMB<AnalyticsManager> {
public:
    /// Null when there is no manager, or no such handler.
    template <class T>
    static std::shared_ptr<T> GetHandler() {
        return std::static_pointer_cast<T>(Find(typeid(T)));
    }

    /// A second handler of one class throws `std::logic_error`.
    template <class T>
    void RegisterHandler(std::shared_ptr<T> handler) {
        Register(typeid(T), std::move(handler));
    }

private:
    static std::shared_ptr<IAnalyticsHandler> Find(std::type_index type);
    void Register(std::type_index type, std::shared_ptr<IAnalyticsHandler> handler);
    void OnSingletonAwake() override;
    void OnDestroy() override;

    std::unordered_map<std::type_index, std::shared_ptr<IAnalyticsHandler>> _handlers;
};

} // namespace pitfold
