/*
 * Moves one value between two states of a save by way of their JSON, which lets a rule name
 * members as they are saved. ApplyAsync asks IsApplicable whether both states and members are
 * there, lets HoldsValue decide whether the copy may go ahead, and then clears the source if the
 * rule wants that. A state is marked dirty whenever it has been written to.
 */
#include "game/save/migration/FieldMoveRule.h"

#include "game/save/ISaveGame.h"

namespace pitfold {
namespace {

Json ReadMember(const Described& state, const std::string& name) {
    return ToJson(state)[name];
}

void WriteMember(Described& state, const std::string& name, Json value) {
    ReadJson(Json::Object({{name, std::move(value)}}), state, {.Replace = true});
}

bool HasMember(const IGameState& state, const std::string& name) {
    if (ToJson<Described>(state).Contains(name)) return true;
    Log::Error("[SaveSystemMigrations] Member '{}' not found on type '{}'.", name, TypeName(TypeOf(state)));
    return false;
}

/// Zero, false, or null for anything else.
Json Cleared(const Json& value) {
    if (value.IsNumber()) return 0;
    return value.IsBool() ? Json(false) : Json();
}

// Zero, false, null and an empty string count as no value, and so does whatever a newly created
// state has. If a new state starts at 3, then 0 and 3 count as nothing and 5 as a value.
bool HoldsValue(const IGameState& state, StateType type, const std::string& name) {
    const Json value = ReadMember(state, name);
    return value != Cleared(value) && value != Json("") && value != ReadMember(*type.Create(), name);
}

} // namespace

FieldMoveRule::FieldMoveRule(std::string versionAdded, StateType sourceStateType, std::string sourceMemberName,
                             StateType destinationStateType, std::string destinationMemberName,
                             bool clearSourceAfterMove, Transform transform)
    : _versionAdded(std::move(versionAdded)),
      _sourceStateType(sourceStateType),
      _sourceMemberName(std::move(sourceMemberName)),
      _destStateType(destinationStateType),
      _destMemberName(std::move(destinationMemberName)),
      _clearSourceAfterMove(clearSourceAfterMove),
      _transform(std::move(transform)) {
    if (_versionAdded.empty()) throw std::invalid_argument("versionAdded");
}

bool FieldMoveRule::IsApplicable(const ISaveGame& saveGame) const {
    const auto source = saveGame.Get(_sourceStateType);
    const auto destination = saveGame.Get(_destStateType);
    if (!source) {
        Log::Error("[SaveSystemMigrations] Source state {} not found.", _sourceStateType.Name());
        return false;
    }
    if (!destination) {
        Log::Error("[SaveSystemMigrations] Destination state {} not found.", _destStateType.Name());
        return false;
    }
    return HasMember(*source, _sourceMemberName) && HasMember(*destination, _destMemberName);
}

Task<> FieldMoveRule::ApplyAsync(ISaveGame& saveGame) {
    if (!IsApplicable(saveGame)) return {};
    IGameState& source = *saveGame.Get(_sourceStateType);
    IGameState& destination = *saveGame.Get(_destStateType);
    // A copy, taken before the writes, because the clearing below still has to know what kind of
    // value was there.
    const Json value = ReadMember(source, _sourceMemberName);

    // The copy is skipped in one case: an empty source against a destination with a value. Source
    // 5 over 2 gives 5, source 0 over 2 leaves 2, and source 0 over an untouched destination is
    // copied, which loses nothing.
    if (HoldsValue(source, _sourceStateType, _sourceMemberName) ||
        !HoldsValue(destination, _destStateType, _destMemberName)) {
        WriteMember(destination, _destMemberName, _transform ? _transform(value) : value);
        saveGame.SetDirty(_destStateType);
    }
    // This runs even if the copy was skipped. Once the source is cleared, applying the rule again
    // finds nothing there and leaves a value in the destination alone.
    if (_clearSourceAfterMove) {
        // A record is left as a new state holds it, not as a null: a null where a record belongs is read as a save
        // that lost it.
        WriteMember(source, _sourceMemberName,
                    value.IsObject() ? ReadMember(*_sourceStateType.Create(), _sourceMemberName) : Cleared(value));
        saveGame.SetDirty(_sourceStateType);
    }
    return {};
}

} // namespace pitfold
