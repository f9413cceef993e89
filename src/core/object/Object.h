#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pitfold {

class Object;

/// Names one object for ever: a slot may be reused, but never under the same generation.
struct ObjectId {
    uint32_t Slot = 0;
    uint32_t Generation = 0;

    /// The object, or null once it has been destroyed.
    Object* Resolve() const;
    bool IsAlive() const { return Resolve() != nullptr; }
    bool IsEmpty() const { return Generation == 0; }
    auto operator<=>(const ObjectId&) const = default;
};

/// Work that must stop when its owner does.
class PendingWork {
public:
    virtual ~PendingWork() = default;
    virtual void Abandon() = 0;
};

/// Base of everything that owns pending work: member coroutines, subscriptions, tweens and delayed calls all end with
/// their object. Nodes own their components; any other object may live on the stack or in a smart pointer.
/// Main thread only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Not called `Id`, which is left to the game's own classes.
    ObjectId Handle() const { return _handle; }

    /// Abandons `work` when this object ends, unless it is gone by then.
    void Attach(std::weak_ptr<PendingWork> work) const;

    static int LiveCount();

protected:
    /// The two halves of ending, for owners that tear several objects down together: expire them all first, so that
    /// cancelling one's work cannot resume another's.
    void ExpireHandle();
    void AbandonWork();

private:
    ObjectId _handle;
    mutable std::vector<std::weak_ptr<PendingWork>> _work;
};

/// An object that lives in a `shared_ptr`. Its member coroutines keep it alive instead of ending with it, so a service
/// that is replaced still finishes what it was doing. Endless loops therefore need a cancellation token.
class Service : public Object, public std::enable_shared_from_this<Service> {
protected:
    template <class Self>
    std::shared_ptr<Self> Shared(Self* self) {
        return std::shared_ptr<Self>(shared_from_this(), self);
    }
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
/// A bare array, so that handles can be checked inline and during static destruction. Slot 0 is never used.
extern constinit ObjectSlot* objectSlots;
} // namespace detail

inline Object* ObjectId::Resolve() const {
    const detail::ObjectSlot& slot = detail::objectSlots[Slot];
    return slot.generation == Generation ? slot.object : nullptr;
}

} // namespace pitfold

template <>
struct std::hash<pitfold::ObjectId> {
    size_t operator()(pitfold::ObjectId id) const noexcept { return (size_t{id.Generation} << 32) | id.Slot; }
};
