#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string_view>

#include "core/object/Ref.h"

namespace pitfold {

enum class SubscriptionId : uint64_t { None = 0 };

/// The half of `Event` that does not depend on its arguments.
class EventBase {
public:
    EventBase() = default;
    /// Subscribers belong to one instance: copying a record that holds an event does not copy them.
    EventBase(const EventBase&) {}
    EventBase& operator=(const EventBase&) { return *this; }
    ~EventBase();

    void Unsubscribe(SubscriptionId id);
    /// Ends every subscription of `owner`.
    void Unsubscribe(Owner owner);
    template <class Self, class Method>
    void Unsubscribe(Self* owner, Method method) {
        Remove(owner, KeyOf(method));
    }
    void Clear();
    bool HasSubscribers() const;

    /// Subscriptions whose owner is alive, over all events.
    static int LiveCount();

protected:
    using MethodKey = std::array<uintptr_t, 2>;
    using Handler = std::function<void(const void* arguments)>;

    template <class Method>
    static MethodKey KeyOf(Method method) {
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof method);
        return key;
    }

    SubscriptionId Add(Owner owner, MethodKey method, Handler handler);
    void Remove(Owner owner, MethodKey method);
    /// A subscriber that throws is logged with `failureText` before its failure.
    void Dispatch(const void* arguments, std::string_view failureText = "In an event handler") const;

private:
    struct Subscriber;
    template <class Predicate>
    void RemoveIf(Predicate predicate);

    std::vector<std::shared_ptr<Subscriber>> _subscribers;
};

/// Calls its subscribers in order. A subscription ends with its owner, so nobody has to unsubscribe on the way out.
/// One made while the event is being raised waits for the next time; one that throws is logged, and the rest still run.
/// A handler may take all the arguments or none, and its result (a `Task`, say) is dropped. Main thread only.
template <class... Args>
class Event : public EventBase {
public:
    /// Subscribing the same method of the same object again changes nothing.
    template <class Self, class Method>
        requires std::is_member_function_pointer_v<Method>
    SubscriptionId Subscribe(Self* owner, Method method) {
        return Subscribe(Owner(owner), owner, method);
    }

    /// A method of `self` that is called for as long as `owner` lives, such as a component's `WhileEnabled()`.
    template <class Self, class Method>
        requires std::is_member_function_pointer_v<Method>
    SubscriptionId Subscribe(Owner owner, Self* self, Method method) {
        return Add(owner, KeyOf(method), [self, method](const void* arguments) {
            if constexpr (std::is_invocable_v<Method, Self*, const Args&...>)
                std::apply([&](const Args&... values) { (void)(self->*method)(values...); }, Unpack(arguments));
            else
                (void)(self->*method)();
        });
    }

    template <class Callback>
        requires(!std::is_member_function_pointer_v<Callback>)
    SubscriptionId Subscribe(Owner owner, Callback callback) {
        return Add(owner, {}, [callback = std::move(callback)](const void* arguments) mutable {
            if constexpr (std::is_invocable_v<Callback&, const Args&...>)
                (void)std::apply(callback, Unpack(arguments));
            else
                (void)callback();
        });
    }

    void Raise(const Args&... values) const {
        const Arguments arguments(values...);
        Dispatch(&arguments);
    }

    /// As `Raise`, for an event whose throwing subscribers are logged under a text of their own (see `Log::Exception`).
    void RaiseWithFailureText(std::string_view failureText, const Args&... values) const {
        const Arguments arguments(values...);
        Dispatch(&arguments, failureText);
    }

private:
    using Arguments = std::tuple<const Args&...>;
    static const Arguments& Unpack(const void* arguments) { return *static_cast<const Arguments*>(arguments); }
};

/// A plain completion callback. Lambdas that capture `this` and outlive the call go through `Guard`.
using Action = std::function<void()>;

/// Wraps `callback` so that it does nothing once `owner` is gone.
template <class Callback>
auto Guard(Owner owner, Callback callback) {
    return [owner, callback = std::move(callback)](auto&&... arguments) mutable {
        if (owner.IsAlive()) (void)callback(std::forward<decltype(arguments)>(arguments)...);
    };
}

/// For an API that takes an owner beside an optional callback: the callback as `Guard` wraps it, or empty.
template <class... Args>
std::function<void(Args...)> Owned(Owner owner, std::function<void(Args...)> callback) {
    if (!callback) return {};
    return Guard(owner, std::move(callback));
}

} // namespace pitfold
