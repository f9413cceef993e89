/*
 * Creates the analytics handlers when the singleton awakes and keeps them by class until it is
 * destroyed. Those that listen to events are subscribed on registration and unsubscribed at the
 * end.
 */
#include "game/telemetry/AnalyticsManager.h"

#include "game/telemetry/handlers/BoosterAnalyticsHandler.h"
#include "game/telemetry/handlers/LivesInfoAnalyticsHandler.h"
#include "game/telemetry/handlers/LossScreenAnalyticsHandler.h"
#include "game/telemetry/handlers/ResourcesFlowAnalyticsHandler.h"

namespace pitfold {

REGISTER_TYPE(AnalyticsManager);

std::shared_ptr<IAnalyticsHandler> IAnalyticsManager::Find(std::type_index type) {
    const Ref<AnalyticsManager> manager = AnalyticsManager::Instance();
    // Handlers are found by the exact class they were registered as; asking for a base class gives
    // null.
    return manager && manager->_handlers.contains(type) ? manager->_handlers.at(type) : nullptr;
}

void AnalyticsManager::Register(std::type_index type, std::shared_ptr<IAnalyticsHandler> handler) {
    // Stored before subscribing, so a duplicate throws without listening to anything, and the
    // first handler stays in place.
    if (!_handlers.try_emplace(type, handler).second)
        throw std::logic_error("That analytics handler is registered already.");
    // A cast across to an unrelated interface: handlers that do not implement it are simply kept.
    if (auto* subscriber = dynamic_cast<IEventSubscriber*>(handler.get())) subscriber->SubscribeEvents();
}

void AnalyticsManager::OnSingletonAwake() {
    RegisterHandler(std::make_shared<LossScreenAnalyticsHandler>());
    RegisterHandler(std::make_shared<BoosterAnalyticsHandler>());
    RegisterHandler(std::make_shared<LivesInfoAnalyticsHandler>());
    RegisterHandler(std::make_shared<ResourcesFlowAnalyticsHandler>());
}

void AnalyticsManager::OnDestroy() {
    for (const auto& [type, handler] : _handlers)
        if (auto* subscriber = dynamic_cast<IEventSubscriber*>(handler.get())) subscriber->UnsubscribeEvents();
}

} // namespace pitfold
