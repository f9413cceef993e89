#pragma once

#include "game/save/files/ISaveGameSerializer.h"

namespace pitfold {

/// Whether a text, or a member's name, anywhere in `json` is longer than any that a state of the game holds: a record
/// kept to send on may be longer than other text (`CountLimits::MaxTextBytesOf`).
bool HoldsOverlongText(const Json& json);
/// Whether a list anywhere in `json` is longer than any that a state of the game holds.
bool HoldsOverlongList(const Json& json);

class JsonSaveGameSerializer : public ISaveGameSerializer {
public:
    /// The upload form is never indented.
    explicit JsonSaveGameSerializer(bool indentContent) : _indentContent(indentContent) {}

    using ISaveGameSerializer::Deserialize;
    void PrepareForSerialization(Described& state) const override;
    Json Snapshot(const Described& state, bool serializeForServerUploading) const override;
    std::string Encode(const Json& snapshot) const override { return snapshot.Dump(_indentContent); }
    std::string Serialize(const Described& state, bool serializeForServerUploading) const override;
    std::shared_ptr<IGameState> Deserialize(StateType type, std::string_view value) const override;
    std::shared_ptr<IGameState> DeserializeRawValue(StateType type, const Json& value) const override;
    void PopulateObject(std::string_view json, Described& target) const override;

private:
    const bool _indentContent;
};

} // namespace pitfold
