#pragma once

#include <string>

#include "core/math/Math.h"
#include "core/object/Ref.h"

namespace pitfold {

class FallingItem;

/// Holds items, as a magnet does. An item that is disabled unregisters itself.
class IItemInfluencer {
public:
    virtual void RegisterItem(Ref<FallingItem> item) = 0;
    virtual void UnregisterItem(Ref<FallingItem> item) = 0;

protected:
    ~IItemInfluencer() = default;
};

/// A factor on an item's scale. Adding one that is not `Stackable` while another of its `Id` is there resets that one
/// instead. It is paused while it would grow an item that is below the ground.
class IScaleInfluencer {
public:
    virtual ~IScaleInfluencer() = default;

    virtual const std::string& Id() const = 0;
    virtual bool Stackable() const = 0;
    virtual Vec3 GetScale() const = 0;
    virtual void Reset() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void CopyFrom(const IScaleInfluencer& other) = 0;
};

/// A factor on an item's level, under the same rules.
class ILevelInfluencer {
public:
    virtual ~ILevelInfluencer() = default;

    virtual const std::string& Id() const = 0;
    virtual bool Stackable() const = 0;
    virtual float GetLevelMultiplier() const = 0;
    virtual void Reset() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

} // namespace pitfold
