#pragma once

#include <typeindex>

#include "core/data/Fields.h"
#include "game/registry/StateType.h"

namespace pitfold {

/// Something that is saved. Its default constructor gives the state of a new player, and its class name names its file.
class IGameState : public Described {
public:
    /// The name under which the backend keeps a copy; empty for a state that stays on the device.
    virtual std::string_view ServerStateKey() const { return {}; }
    /// The older single-file layout wrote this before the class name.
    virtual std::string_view LegacyNamespace() const { return "Pitfold.Game.States"; }
    /// Whether the last read met a number beyond what play can reach, and brought it back in range, or a null where a
    /// map or a record belongs, and left that field as it was. A loaded file keeps what is left; a downloaded copy that
    /// does so is refused as a whole.
    virtual bool WasReadOutOfBounds() const { return _readOutOfBounds; }
    /// For the reader, which brings a state's numbers within `ValueBounds` before the state sees them.
    void SetReadOutOfBounds(bool outOfBounds) { _readOutOfBounds = outOfBounds; }
    /// The name of the state in `ValueBounds`: its key on the services, or its class's name if it has none.
    std::string BoundsName() const {
        const std::string_view key = ServerStateKey();
        return key.empty() ? TypeName(typeid(*this)) : std::string(key);
    }
    /// The services' copy has come and been taken in place of this state, which stood in for one lost from its file.
    /// It is not told where the services held no copy, or where the copy was refused: the stand-in then stays.
    virtual void OnServicesCopyTaken() {}

private:
    bool _readOutOfBounds = false;
};

/// For a state that must prepare its members for a write, or rebuild something after a read.
class IGameStateSerializationListener {
public:
    virtual ~IGameStateSerializationListener() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

/// The class of `state` itself.
inline const std::type_info& TypeOf(const IGameState& state) {
    return typeid(state);
}

} // namespace pitfold
