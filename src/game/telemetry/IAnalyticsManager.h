#pragma once

#include <memory>
#include <typeindex>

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

/// The analytics handlers by their class, for a file that needs nothing more of the component that owns them.
/// `AnalyticsManager` is the one that holds them.
class IAnalyticsManager {
public:
    /// Null when there is no manager, or no such handler.
    template <class T>
    static std::shared_ptr<T> GetHandler() {
        return std::static_pointer_cast<T>(Find(typeid(T)));
    }

protected:
    ~IAnalyticsManager() = default;

private:
    static std::shared_ptr<IAnalyticsHandler> Find(std::type_index type);
};

} // namespace pitfold
