#pragma once

#include "game/save/IGameState.h"

namespace pitfold {

/// Turns states into JSON and back. The upload form leaves out the members marked `LocalOnly`.
class ISaveGameSerializer {
public:
    virtual ~ISaveGameSerializer() = default;

    /// Runs the state's before-write hook, and logs what it throws.
    virtual void PrepareForSerialization(Described& state) const = 0;
    /// A copy of the state as it is now. Runs no hook.
    virtual Json Snapshot(const Described& state, bool serializeForServerUploading) const = 0;
    /// The text of a local file. The only member that a worker may call.
    virtual std::string Encode(const Json& snapshot) const = 0;
    virtual std::string Serialize(const Described& state, bool serializeForServerUploading) const = 0;

    /// Null for the text "null"; throws for anything else that is not such a state.
    virtual std::shared_ptr<IGameState> Deserialize(StateType type, std::string_view value) const = 0;
    /// Null for anything but an object, and for one that does not fit, which is logged.
    virtual std::shared_ptr<IGameState> DeserializeRawValue(StateType type, const Json& value) const = 0;
    /// Members that the text mentions are replaced whole, or none is if it throws. Runs no hook.
    virtual void PopulateObject(std::string_view json, Described& target) const = 0;

    template <class T>
    std::shared_ptr<T> Deserialize(std::string_view value) const {
        return std::static_pointer_cast<T>(Deserialize(StateType::Of<T>(), value));
    }
};

} // namespace pitfold
