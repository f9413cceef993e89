/*
 * Walks a JSON document and swaps in one hostile value. The call operator resets the per-document
 * state, then `Visit` treats plain values first and lists and records after. A list or record that
 * is replaced whole is not walked into.
 */
#include "support/HostileValues.h"

namespace pitfold {

// Kept by hand: a new value in the header must be added here too.
std::vector<HostileValue> AllHostileValues() {
    return {MinusOne,      Lowest32,     Highest32,        Highest64,         Huge,
            HugeText,      DeepNesting,  PastExactDoubles, MinusZero,         Subnormal,
            Lowest64,      Past32Bits,   NumberAsText,     TextForNumber,     Nulls,
            ListForRecord, DuplicateKey, LongList,         LongListOfRecords, OtherScripts};
}

// Depth 3 gives `[[[]]]`; 1 or less gives `[]`.
Json Nested(int depth) {
    Json value = Json::Array();
    for (int level = 1; level < depth; ++level)
        value = Json::Array({std::move(value)});
    return value;
}

Json Poisoner::operator()(Json json) {
    // Reset, so that one poisoner can serve many documents.
    _texts = 0;
    _nested = false;
    _lengthened = false;
    Visit(json, true);
    return json;
}

void Poisoner::Visit(Json& json, bool root) {
    if (_value.Nulls && (json.IsNumber() || json.IsString() || json.IsBool())) json = Json();
    if (json.IsNumber() && _value.NumberAsText) json = json.Dump();
    if (json.IsNumber() && !_value.Number.IsNull() && (!_value.ZerosOnly || json.AsDouble() == 0)) json = _value.Number;
    if (json.IsString() && !_value.Text.empty() && _texts < _textsPerDocument) {
        json = _value.Text;
        ++_texts;
    }
    if (!json.IsArray() && !json.IsObject()) return;
    // The walk starts at the root, so a root that is a list or record is itself replaced.
    if (_value.NestingDepth > 0 && !_nested) {
        _nested = true;
        json = Nested(_value.NestingDepth);
        return;
    }
    if (json.IsArray() && _value.ListLength > 0 && !_lengthened) {
        _lengthened = true;
        Json list = Json::Array();
        // Records small enough that one document of them is within what the services keep of a player.
        for (size_t i = 0; i < _value.ListLength; ++i)
            list.Add(_value.ListOfRecords ? Json::Object({{"Id", int64_t(i % 10)}}) : Json(int64_t(i)));
        json = std::move(list);
        return;
    }
    if (json.IsArray()) {
        for (Json& item : json.EditItems())
            Visit(item, false);
        return;
    }
    for (JsonMember& member : json.EditMembers())
        Visit(member.Value, false);
    // Done after the walk, so the copy carries the poisoned value.
    if (_value.DuplicateKey && !json.Members().empty()) {
        const JsonMember first = json.Members().front();
        json.EditMembers().push_back(first);
    }
    // Inner records turn first and the root stays a record: `{"a":{"b":{"c":1}}}` becomes
    // `{"a":[[1]]}`.
    if (_value.ListForRecord && !root) {
        Json list = Json::Array();
        for (const JsonMember& member : json.Members())
            list.Add(member.Value);
        json = std::move(list);
    }
}

} // namespace pitfold
