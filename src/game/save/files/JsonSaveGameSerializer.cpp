#include "game/save/files/JsonSaveGameSerializer.h"

#include "game/save/monitoring/SaveError.h"

namespace pitfold {
namespace {

std::shared_ptr<IGameState> Read(StateType type, const Json& json) {
    const std::shared_ptr<IGameState> state = type.Create();
    ReadJson<Described>(json, *state);
    if (auto* listener = dynamic_cast<IGameStateSerializationListener*>(state.get())) listener->OnAfterDeserialize();
    return state;
}

} // namespace

void JsonSaveGameSerializer::PrepareForSerialization(Described& state) const {
    try {
        if (auto* listener = dynamic_cast<IGameStateSerializationListener*>(&state)) listener->OnBeforeSerialize();
    } catch (const std::exception& error) {
        SaveSystemErrors::PrepareStateForSerializationError.WithContext(typeid(state), error).LogAsError();
    }
}

Json JsonSaveGameSerializer::Snapshot(const Described& state, bool serializeForServerUploading) const {
    return ToJson(state, {.OmitLocalOnly = serializeForServerUploading, .TypeNames = false});
}

std::string JsonSaveGameSerializer::Serialize(const Described& state, bool serializeForServerUploading) const {
    return Snapshot(state, serializeForServerUploading).Dump(_indentContent && !serializeForServerUploading);
}

std::shared_ptr<IGameState> JsonSaveGameSerializer::Deserialize(StateType type, std::string_view value) const {
    const Json json = Json::Parse(value);
    return json.IsNull() ? nullptr : Read(type, json);
}

std::shared_ptr<IGameState> JsonSaveGameSerializer::DeserializeRawValue(StateType type, const Json& value) const {
    if (!value.IsObject()) return nullptr;
    try {
        return Read(type, value);
    } catch (const std::exception& error) {
        SaveSystemErrors::DeserializationError.WithContext(type, error).LogAsError();
        return nullptr;
    }
}

void JsonSaveGameSerializer::PopulateObject(std::string_view json, Described& target) const {
    const Json document = Json::Parse(json);
    const Json before = Snapshot(target, false);
    try {
        ReadJson(document, target, {.Replace = true});
    } catch (const JsonError&) {
        // Half of one player's state and half of another's would be worse than either.
        ReadJson(before, target, {.Replace = true});
        throw;
    }
}

} // namespace pitfold
