/*
 * Keeps an event's list of subscribers and calls them in turn. Removal goes through RemoveIf,
 * which also sweeps out entries whose owner has ended, and Add runs the same sweep before the list
 * would grow. Dispatch works on a copy of the list, so the `removed` flag in the shared entry is
 * what tells a dispatch under way that a subscription has ended.
 */
#include "core/object/Event.h"

#include "core/Log.h"

namespace pitfold {
namespace {

/// The owner of every subscription there is, for counting.
std::unordered_set<const Owner*>& AllOwners() {
    // Never freed, so subscribers destroyed during static destruction can still take themselves
    // out.
    static auto& owners = *new std::unordered_set<const Owner*>;
    return owners;
}

} // namespace

struct EventBase::Subscriber {
    Subscriber(Owner owner, MethodKey method, Handler handler)
        : owner(owner), method(method), handler(std::move(handler)) {
        static uint64_t lastId = 0;
        id = SubscriptionId(++lastId);
        // The set holds the address of this member. It stays put because Add gives each subscriber
        // a `shared_ptr`, and only the pointers move when the list grows.
        AllOwners().insert(&this->owner);
    }
    ~Subscriber() { AllOwners().erase(&owner); }

    bool IsLive() const { return !removed && owner.IsAlive(); }

    Owner owner;
    MethodKey method;
    Handler handler;
    SubscriptionId id;
    bool removed = false;
};

EventBase::~EventBase() = default;

template <class Predicate>
void EventBase::RemoveIf(Predicate predicate) {
    // Dropping a handler may run destructors that come back to this event, so the list is put in order first.
    std::vector<std::shared_ptr<Subscriber>> dropped;
    std::erase_if(_subscribers, [&](const std::shared_ptr<Subscriber>& subscriber) {
        // An entry with a dead owner goes whatever the predicate says; the sweep in Add passes one
        // that is false for all and relies on this.
        if (subscriber->IsLive() && !predicate(*subscriber)) return false;
        subscriber->removed = true;
        dropped.push_back(subscriber);
        return true;
    });
}

void EventBase::Unsubscribe(SubscriptionId id) {
    RemoveIf([&](const Subscriber& subscriber) { return subscriber.id == id; });
}

void EventBase::Unsubscribe(Owner owner) {
    RemoveIf([&](const Subscriber& subscriber) { return subscriber.owner == owner; });
}

void EventBase::Remove(Owner owner, MethodKey method) {
    RemoveIf([&](const Subscriber& subscriber) { return subscriber.owner == owner && subscriber.method == method; });
}

void EventBase::Clear() {
    RemoveIf([](const Subscriber&) { return true; });
}

bool EventBase::HasSubscribers() const {
    return std::ranges::any_of(_subscribers, &Subscriber::IsLive);
}

int EventBase::LiveCount() {
    return int(std::ranges::count_if(AllOwners(), &Owner::IsAlive));
}

SubscriptionId EventBase::Add(Owner owner, MethodKey method, Handler handler) {
    if (_subscribers.size() == _subscribers.capacity()) RemoveIf([](const Subscriber&) { return false; });
    // Plain callbacks have the empty key and are not compared, so adding one twice gives two
    // subscriptions.
    if (method != MethodKey{})
        for (const auto& subscriber : _subscribers)
            if (subscriber->owner == owner && subscriber->method == method) return subscriber->id;
    return _subscribers.emplace_back(std::make_shared<Subscriber>(owner, method, std::move(handler)))->id;
}

void EventBase::Dispatch(const void* arguments, std::string_view failureText) const {
    // A handler may change the list, or destroy the event itself.
    const std::vector<std::shared_ptr<Subscriber>> snapshot = _subscribers;
    for (const auto& subscriber : snapshot)
        if (subscriber->IsLive()) Log::Guarded([&] { subscriber->handler(arguments); }, failureText);
}

} // namespace pitfold
