#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// A value that tells its subscribers when it really changes. Main thread only.
template <class T>
class Observable {
public:
    Observable() = default;
    explicit Observable(T value) : _value(std::move(value)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& Value() const { return _value; }
    operator const T&() const { return _value; }

    /// False when the value was that already.
    bool SetValue(T value) {
        if (value == _value) return false;
        _value = value;
        ValueChanged.Raise(value);
        return true;
    }

    SubscriptionId Subscribe(Owner owner, std::function<void(const T&)> onValueChanged, bool notifyOnSubscribe = true) {
        if (!onValueChanged) return SubscriptionId::None;
        const SubscriptionId id = ValueChanged.Subscribe(owner, onValueChanged);
        if (notifyOnSubscribe) onValueChanged(_value);
        return id;
    }
    void Unsubscribe(SubscriptionId id) { ValueChanged.Unsubscribe(id); }
    void Unsubscribe(Owner owner) { ValueChanged.Unsubscribe(owner); }

    Event<T> ValueChanged;

private:
    T _value{};
};

} // namespace pitfold
