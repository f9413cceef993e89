#include "game/save/files/JsonSaveGameSerializer.h"

#include <map>
#include <mutex>

#include "core/Log.h"
#include "core/data/CountLimits.h"
#include "core/data/ValueBounds.h"
#include "game/save/monitoring/SaveError.h"

namespace pitfold {
namespace {

/// `bound` is the longest text that `json` may be, as the member that holds it is named.
void EmptyOverlongTexts(Json& json, size_t bound = CountLimits::MaxTextBytes) {
    if (json.IsString() && json.AsString().size() > bound) json = std::string();
    if (json.IsArray() && json.Size() > CountLimits::MaxListItems) json = Json::Array();
    if (json.IsArray())
        for (Json& item : json.EditItems())
            EmptyOverlongTexts(item);
    if (json.IsObject()) {
        std::erase_if(json.EditMembers(),
                      [](const JsonMember& member) { return member.Name.size() > CountLimits::MaxTextBytes; });
        for (JsonMember& member : json.EditMembers())
            EmptyOverlongTexts(member.Value, CountLimits::MaxTextBytesOf(member.Name));
    }
}

bool HoldsTextLongerThan(const Json& json, size_t bound) {
    if (json.IsString()) return json.AsString().size() > bound;
    if (json.IsArray())
        return std::ranges::any_of(
            json.Items(), [](const Json& item) { return HoldsTextLongerThan(item, CountLimits::MaxTextBytes); });
    if (json.IsObject())
        return std::ranges::any_of(json.Members(), [](const JsonMember& member) {
            return member.Name.size() > CountLimits::MaxTextBytes ||
                   HoldsTextLongerThan(member.Value, CountLimits::MaxTextBytesOf(member.Name));
        });
    return false;
}

/// No text or list that the game writes is that long: kept, it would be sent up with the state and make every upload
/// too big for the services. It is read as empty, and the rest of the state as it stands.
const Json& WithinTextBounds(const Json& json, Json& copy) {
    if (!HoldsOverlongText(json) && !HoldsOverlongList(json)) return json;
    Log::Warning("A state holds a text or a list longer than any the game writes; it is read as empty.");
    copy = json;
    EmptyOverlongTexts(copy);
    return copy;
}

/// A save from a broken or tampered device, or one handed down by the services, may hold any number; counted on from
/// there, a level, a count or an index would run past the end of its type. Each comes within the bounds of what it
/// stands for, and the state hears whether any had to.
const Json& WithinBounds(IGameState& state, const Json& json, Json& copy) {
    const std::string name = state.BoundsName();
    // A moment is judged by what no clock moves: the device's clock may be set years back or ahead of the one that
    // wrote it, and a real join or window read closer to it would go up so and move on every device. One before the
    // game was, or centuries on, comes of damage; the services' clock bounds the rest where it is known.
    std::string member = ValueBounds::FirstOutOfBounds(name, json);
    if (member.empty()) member = ValueBounds::FirstMomentOutside(name, json);
    state.SetReadOutOfBounds(!member.empty());
    if (member.empty()) return json;
    Log::Warning("{} of the state {} is beyond what play reaches; the state is read within bounds.", member, name);
    Json bounded = json;
    ValueBounds::Clamp(name, bounded);
    ValueBounds::ClampMoments(name, bounded);
    copy = std::move(bounded);
    return copy;
}

/// Drops each member of `json` that is null where `shape`, a record of the same kind as the game writes it, holds an
/// object: a map or a record; and each list of records, as `shape` shows one by its first item, that holds a null
/// among them. Answers whether any was.
bool DropNullRecords(Json& json, const Json& shape) {
    bool dropped = false;
    std::erase_if(json.EditMembers(), [&](JsonMember& member) {
        const Json* own = shape.FindIgnoringCase(member.Name);
        if (own && own->IsArray() && own->Size() > 0 && (*own)[0].IsObject() && member.Value.IsArray()) {
            if (std::ranges::any_of(member.Value.Items(), &Json::IsNull)) return dropped = true;
            for (Json& item : member.Value.EditItems())
                if (item.IsObject()) dropped |= DropNullRecords(item, (*own)[0]);
            return false;
        }
        if (!own || !own->IsObject()) return false;
        if (member.Value.IsNull()) return dropped = true;
        if (member.Value.IsObject()) dropped |= DropNullRecords(member.Value, *own);
        return false;
    });
    return dropped;
}

/// A state of `type` as the game writes it, with one item in each of its lists that holds records, and so in theirs:
/// what `DropNullRecords` compares a read state with. Worked out once for each kind of state.
const Json& ShapeOf(StateType type) {
    static std::mutex mutex;
    static std::map<std::string, Json, std::less<>> shapes;
    const std::lock_guard lock(mutex);
    if (const auto found = shapes.find(type.Name()); found != shapes.end()) return found->second;
    const std::shared_ptr<IGameState> state = type.Create();
    // An empty record offered to each empty list is taken by a list of records, and by a list of any values, which
    // takes a number as well and may hold a null as rightly as anything else.
    const auto grow = [](auto& self, const Json& json, const Json& item) -> Json {
        if (json.IsArray() && json.Size() == 0) return Json::Array({item});
        Json grown = json;
        if (grown.IsArray())
            for (Json& each : grown.EditItems())
                each = self(self, each, item);
        if (grown.IsObject())
            for (JsonMember& member : grown.EditMembers())
                member.Value = self(self, member.Value, item);
        return grown;
    };
    const ReadSettings tolerant{.Replace = true, .OnFieldError = [](const JsonError&) {}};
    const Json plain = ToJson<Described>(*state, {.TypeNames = false});
    const std::shared_ptr<IGameState> probe = type.Create();
    ReadJson<Described>(grow(grow, plain, Json(0)), *probe, tolerant);
    const Json takesNumbers = ToJson<Described>(*probe, {.TypeNames = false});
    constexpr int Depth = 3;
    for (int round = 0; round < Depth; ++round)
        ReadJson<Described>(grow(grow, ToJson<Described>(*state, {.TypeNames = false}), Json::Object()), *state,
                            tolerant);
    Json shape = ToJson<Described>(*state, {.TypeNames = false});
    for (JsonMember& member : shape.EditMembers())
        if (const Json* numbers = takesNumbers.Find(member.Name);
            numbers && numbers->IsArray() && numbers->Size() > 0 && plain.Find(member.Name) &&
            plain[member.Name].IsArray() && plain[member.Name].Size() == 0)
            member.Value = Json::Array();
    return shapes.emplace(type.Name(), std::move(shape)).first->second;
}

/// No state that the game writes holds a null where a map or a record belongs, and no reader takes one for anything
/// but nothing at all: read as an empty map, it would replace what the player holds (all of the boosters, say) and go
/// up so to the services. It is refused as a number beyond its bounds is: the field stays as it was, and the state
/// hears that it was read short of what it held, so that a downloaded copy is refused as a whole, and a loaded file
/// takes the services' copy.
const Json& WithoutNullRecords(IGameState& state, const Json& shape, const Json& json, Json& copy) {
    if (!json.IsObject()) return json;
    Json trimmed = json;
    if (!DropNullRecords(trimmed, shape)) return json;
    Log::Warning("The state {} holds a null where a map or a record belongs; that field is read as it was.",
                 state.BoundsName());
    state.SetReadOutOfBounds(true);
    copy = std::move(trimmed);
    return copy;
}

std::shared_ptr<IGameState> Read(StateType type, const Json& json) {
    const std::shared_ptr<IGameState> state = type.Create();
    Json copy;
    const Json& bounded = WithinBounds(*state, WithinTextBounds(json, copy), copy);
    Json trimmed;
    ReadJson<Described>(WithoutNullRecords(*state, ShapeOf(type), bounded, trimmed), *state);
    if (auto* listener = dynamic_cast<IGameStateSerializationListener*>(state.get())) listener->OnAfterDeserialize();
    return state;
}

} // namespace

bool HoldsOverlongList(const Json& json) {
    if (json.IsArray())
        return json.Size() > CountLimits::MaxListItems || std::ranges::any_of(json.Items(), HoldsOverlongList);
    if (json.IsObject())
        return std::ranges::any_of(json.Members(),
                                   [](const JsonMember& member) { return HoldsOverlongList(member.Value); });
    return false;
}

bool HoldsOverlongText(const Json& json) {
    return HoldsTextLongerThan(json, CountLimits::MaxTextBytes);
}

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
    const Json parsed = Json::Parse(json);
    Json copy;
    const Json* document = &WithinTextBounds(parsed, copy);
    const Json before = Snapshot(target, false);
    Json trimmed;
    if (auto* state = dynamic_cast<IGameState*>(&target)) {
        document = &WithinBounds(*state, *document, copy);
        document = &WithoutNullRecords(*state, before, *document, trimmed);
    }
    try {
        ReadJson(*document, target, {.Replace = true});
    } catch (const JsonError&) {
        // Half of one player's state and half of another's would be worse than either.
        ReadJson(before, target, {.Replace = true});
        throw;
    }
}

} // namespace pitfold
