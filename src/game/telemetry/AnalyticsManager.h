#pragma once

#include "game/telemetry/IAnalyticsManager.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

/// Owns the handlers of `handlers/`, which gather what the analytics events report, and hands each out by its class.
class AnalyticsManager final : public FunctioningSingletonMB<AnalyticsManager>, public IAnalyticsManager {
public:
    /// A second handler of one class throws `std::logic_error`.
    template <class T>
    void RegisterHandler(std::shared_ptr<T> handler) {
        Register(typeid(T), std::move(handler));
    }

private:
    friend class IAnalyticsManager;

    void Register(std::type_index type, std::shared_ptr<IAnalyticsHandler> handler);
    void OnSingletonAwake() override;
    void OnDestroy() override;

    std::unordered_map<std::type_index, std::shared_ptr<IAnalyticsHandler>> _handlers;
};

} // namespace pitfold
