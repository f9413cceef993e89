#pragma once

#include <concepts>
#include <stdexcept>

#include "core/object/Object.h"

namespace pitfold {

/// Something that had to be there was not.
class NullReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowNullReference(const char* what);

/// Returns `pointer`, or throws `NullReference` naming `what` when it is empty.
template <class Pointer>
const Pointer& Require(const Pointer& pointer, const char* what) {
    if (!pointer) ThrowNullReference(what);
    return pointer;
}

/// A handle to an `Object`, or to an interface that one implements. It tests false once the object is destroyed, and
/// `->` then throws. `T` may be incomplete wherever the handle is only stored, copied or tested.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* object) : _pointer(object), _handle(object ? object->Handle() : ObjectId{}) {}

    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : _pointer(other.Get()), _handle(other.Handle()) {}

    /// Empty when `object` is null or not a `T`.
    static Ref Cast(Object* object) {
        Ref result;
        result._pointer = dynamic_cast<T*>(object);
        if (result._pointer) result._handle = object->Handle();
        return result;
    }

    template <class U>
    Ref<U> As() const {
        return Ref<U>::Cast(_handle.Resolve());
    }

    /// Null when empty or destroyed. Do not keep the pointer.
    T* Get() const { return _handle.IsAlive() ? _pointer : nullptr; }
    ObjectId Handle() const { return _handle; }

    T* operator->() const {
        if (!_handle.IsAlive()) ThrowNullReference(__PRETTY_FUNCTION__);
        return _pointer;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return _handle.IsAlive(); }

    /// Identity outlasts the object, so a handle stays a valid key in a set or map.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return _handle == other.Handle();
    }
    bool operator==(const Object* object) const { return _handle.Resolve() == object; }
    bool operator==(std::nullptr_t) const { return !_handle.IsAlive(); }
    bool operator<(const Ref& other) const { return _handle < other._handle; }

private:
    T* _pointer = nullptr;
    ObjectId _handle;
};

/// Whom a subscription, a tween or a delayed call belongs to: `this`, a handle, a shared object, or `Forever`.
class Owner {
public:
    constexpr Owner() = default;
    Owner(const Object* object) : _handle(object ? object->Handle() : ObjectId{}), _mortal(true) {}
    template <class T>
    Owner(const Ref<T>& object) : _handle(object.Handle()), _mortal(true) {}
    template <std::derived_from<Object> T>
    Owner(const std::shared_ptr<T>& object) : Owner(object.get()) {}

    bool IsAlive() const { return !_mortal || _handle.IsAlive(); }
    ObjectId Handle() const { return _handle; }
    bool operator==(const Owner&) const = default;

private:
    ObjectId _handle;
    bool _mortal = false;
};

/// The owner of what static code starts.
inline constexpr Owner Forever;

} // namespace pitfold

template <class T>
struct std::hash<pitfold::Ref<T>> {
    size_t operator()(const pitfold::Ref<T>& ref) const noexcept {
        return std::hash<pitfold::ObjectId>{}(ref.Handle());
    }
};
