/*
 * Holds one JSON value in a variant whose index doubles as its kind, and gives strict, tolerant
 * and editing access to it. The As methods throw when the kind or the number does not fit, while
 * the Or methods run the same checks first and return the fallback. Reading by name or index
 * yields a shared null for whatever is absent, and Items and Members yield shared empty vectors
 * for other kinds. Editing goes through EditItems and EditMembers, which turn null into a
 * container, so a tree can grow from a default-constructed value.
 */
#include "core/data/Json.h"

#include <charconv>

#include "core/text/Text.h"

namespace pitfold {
namespace {

const Json& NullValue() {
    // Allocated once and never destroyed, so references handed out by operator[] stay valid even
    // while other statics are destroyed at exit.
    static const Json& null = *new Json;
    return null;
}

// Numbers are quoted by value, because a number can be of the right kind and still not fit: AsInt
// on 2.5 says "expected a whole number of 32 bits, found 2.5".
[[noreturn]] void ThrowKind(const Json& json, const char* expected) {
    throw JsonError(fmt::format("expected {}, found {}", expected, json.IsNumber() ? json.Dump() : json.KindName()));
}

// Goes through the shortest decimal text of the float. A plain cast would turn 0.1f into
// 0.10000000149011612, whereas the text "0.1" reads back as the double 0.1. Infinities and NaN
// skip the detour.
double Widen(float value) {
    if (!std::isfinite(value)) return value;
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    double wide = value;
    std::from_chars(text, end, wide);
    return wide;
}

bool IsWhole(double value) {
    // This is 2^63, which a double holds exactly, unlike the greatest int64_t. Hence the upper
    // bound is exclusive and the lower one inclusive. NaN fails the comparison with its own
    // truncation, and the infinities fail the range.
    constexpr double Limit = 9223372036854775808.0;
    return value == std::trunc(value) && value >= -Limit && value < Limit;
}

bool FitsInt64(const Json& json) {
    return json.IsInteger() || (json.IsReal() && IsWhole(json.AsDouble()));
}

bool FitsInt(const Json& json) {
    // FitsInt64 has to come first, since AsInt64 throws for anything it rejects.
    return FitsInt64(json) && std::in_range<int>(json.AsInt64());
}

} // namespace

Json::Json() = default;
Json::Json(std::nullptr_t) {}
Json::Json(int64_t value) : _value(value) {}
Json::Json(double value) : _value(value) {}
Json::Json(float value) : _value(Widen(value)) {}
Json::Json(std::string value) : _value(std::move(value)) {}
Json::Json(std::string_view value) : _value(std::string(value)) {}
// A null pointer becomes a null value. The explicit std::string selects the text constructor;
// passing the pointer on would call this constructor again.
Json::Json(const char* value) : Json(value ? Json(std::string(value)) : Json()) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json::~Json() = default;

// Both assignments go through a temporary, because `other` may be a part of this value.
Json& Json::operator=(const Json& other) {
    return *this = Json(other);
}

Json& Json::operator=(Json&& other) noexcept {
    // Moving a value onto itself is harmless too: the content goes out to the local and comes
    // back.
    auto value = std::move(other._value);
    _value = std::move(value);
    return *this;
}

Json Json::Array() {
    return Array({});
}

Json Json::Array(std::vector<Json> items) {
    Json json;
    json._value = std::move(items);
    return json;
}

Json Json::Object() {
    return Object({});
}

Json Json::Object(std::initializer_list<JsonMember> members) {
    Json json;
    json.EditMembers().reserve(members.size());
    // Set makes a repeated name keep its first place and take its last value: a=1, b=2, a=3 gives
    // a=3, b=2.
    for (const JsonMember& member : members)
        json.Set(member.Name, member.Value);
    return json;
}

const char* Json::KindName() const {
    // Indexed by the variant's alternative, so the order must match both the variant and Kind.
    // Integer and real share a name.
    static constexpr const char* Names[] = {"null",   "a boolean", "a number", "a number",
                                            "a text", "an array",  "an object"};
    return Names[_value.index()];
}

bool Json::AsBool() const {
    if (!IsBool()) ThrowKind(*this, "a boolean");
    return std::get<bool>(_value);
}

int Json::AsInt() const {
    if (!FitsInt(*this)) ThrowKind(*this, "a whole number of 32 bits");
    return int(AsInt64());
}

int64_t Json::AsInt64() const {
    if (!FitsInt64(*this)) ThrowKind(*this, "a whole number");
    // A real passes if it is whole: 3.0 gives 3, while 2.5 has already thrown. The check also
    // keeps the cast within range, outside which it would be undefined.
    return IsInteger() ? std::get<int64_t>(_value) : int64_t(AsDouble());
}

float Json::AsFloat() const {
    constexpr double Limit = std::numeric_limits<float>::max();
    // Clamps instead of throwing: 1e300 becomes the greatest finite float.
    return float(std::clamp(AsDouble(), -Limit, Limit));
}

double Json::AsDouble() const {
    if (!IsNumber()) ThrowKind(*this, "a number");
    // An integer beyond 2^53 may be rounded here, so exact comparisons use AsInt64.
    return IsReal() ? std::get<double>(_value) : double(std::get<int64_t>(_value));
}

const std::string& Json::AsString() const {
    if (!IsString()) ThrowKind(*this, "a text");
    return std::get<std::string>(_value);
}

bool Json::BoolOr(bool fallback) const {
    return IsBool() ? AsBool() : fallback;
}

int Json::IntOr(int fallback) const {
    // The fallback also covers numbers that are fractional or beyond 32 bits, not just other
    // kinds.
    return FitsInt(*this) ? AsInt() : fallback;
}

int64_t Json::Int64Or(int64_t fallback) const {
    return FitsInt64(*this) ? AsInt64() : fallback;
}

float Json::FloatOr(float fallback) const {
    return IsNumber() ? AsFloat() : fallback;
}

double Json::DoubleOr(double fallback) const {
    return IsNumber() ? AsDouble() : fallback;
}

std::string Json::StringOr(std::string_view fallback) const {
    return IsString() ? AsString() : std::string(fallback);
}

std::string Json::ToText() const {
    return IsString() || IsNull() ? StringOr() : Dump();
}

const std::vector<Json>& Json::Items() const {
    static const std::vector<Json> none;
    return IsArray() ? std::get<std::vector<Json>>(_value) : none;
}

const std::vector<JsonMember>& Json::Members() const {
    static const std::vector<JsonMember> none;
    return IsObject() ? std::get<std::vector<JsonMember>>(_value) : none;
}

std::vector<Json>& Json::EditItems() {
    if (IsNull()) _value = std::vector<Json>();
    if (!IsArray()) ThrowKind(*this, "an array");
    return std::get<std::vector<Json>>(_value);
}

std::vector<JsonMember>& Json::EditMembers() {
    if (IsNull()) _value = std::vector<JsonMember>();
    if (!IsObject()) ThrowKind(*this, "an object");
    return std::get<std::vector<JsonMember>>(_value);
}

size_t Json::Size() const {
    // A scalar or null takes the Members branch, which is empty for it, and so gives 0.
    return IsArray() ? Items().size() : Members().size();
}

const Json& Json::operator[](std::string_view name) const {
    const Json* found = Find(name);
    return found ? *found : NullValue();
}

const Json& Json::operator[](size_t index) const {
    return index < Items().size() ? Items()[index] : NullValue();
}

const Json* Json::Find(std::string_view name) const {
    for (const JsonMember& member : Members())
        if (member.Name == name) return &member.Value;
    return nullptr;
}

Json* Json::Find(std::string_view name) {
    // The as_const selects the const overload; without it this method would call itself. Casting
    // const away is valid because this object is not const here.
    return const_cast<Json*>(std::as_const(*this).Find(name));
}

const Json* Json::FindIgnoringCase(std::string_view name) const {
    if (const Json* exact = Find(name)) return exact;
    for (const JsonMember& member : Members())
        if (Text::EqualsIgnoreCase(member.Name, name)) return &member.Value;
    return nullptr;
}

Json& Json::Set(std::string_view name, Json value) {
    // The value is a parameter of its own, so it may be copied from this same object: the copy
    // exists before Edit can move the members around.
    return Edit(name) = std::move(value);
}

// Find returns nothing for a value that is no object, so EditMembers then either turns null into
// an object or throws. Appending another member can invalidate the returned reference.
Json& Json::Edit(std::string_view name) {
    if (Json* found = Find(name)) return *found;
    return EditMembers().emplace_back(std::string(name)).Value;
}

bool Json::Remove(std::string_view name) {
    // Checked first, because EditMembers would turn a null into an empty object just to find
    // nothing in it.
    if (!IsObject()) return false;
    const auto found = std::ranges::find(EditMembers(), name, &JsonMember::Name);
    if (found == EditMembers().end()) return false;
    EditMembers().erase(found);
    return true;
}

void Json::Add(Json item) {
    EditItems().push_back(std::move(item));
}

// An absent member is added as null by Edit, and merging into null copies the whole value. Merging
// {"a":{"y":3},"b":null} into {"a":{"x":1},"b":2} gives {"a":{"x":1,"y":3},"b":null}: a null
// overwrites, it does not skip.
void Json::Merge(const Json& other) {
    if (IsObject() && other.IsObject())
        for (const JsonMember& member : other.Members())
            Edit(member.Name).Merge(member.Value);
    else
        *this = other;
}

bool Json::operator==(const Json& other) const {
    if (IsNumber() && other.IsNumber())
        return FitsInt64(*this) && FitsInt64(other) ? AsInt64() == other.AsInt64() : AsDouble() == other.AsDouble();
    if (GetKind() != other.GetKind() || Size() != other.Size()) return false;
    if (IsBool()) return AsBool() == other.AsBool();
    if (IsString()) return AsString() == other.AsString();
    if (IsArray()) return Items() == other.Items();
    // With equal sizes and unique names, finding each member of this object in the other is
    // enough. Two nulls also end here and are equal, having no members to compare.
    return std::ranges::all_of(Members(), [&](const JsonMember& member) {
        const Json* counterpart = other.Find(member.Name);
        return counterpart && *counterpart == member.Value;
    });
}

} // namespace pitfold
