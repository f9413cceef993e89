#pragma once

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pitfold {

/// Malformed text, or a value of the wrong kind. The message names the source and the place, where they are known.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct JsonMember;

/// A JSON value, and the game's dictionary of mixed values (analytics parameters, function arguments).
/// Members keep their insertion order, and whole numbers stay exact, apart from reals.
class Json {
public:
    enum class Kind { Null, Bool, Integer, Real, String, Array, Object };
    static constexpr int MaxDepth = 128;

    Json();
    Json(std::nullptr_t);
    template <std::same_as<bool> Bool>
    Json(Bool value) : Json() {
        _value = value;
    }
    template <std::integral Integer>
        requires(!std::same_as<Integer, bool>)
    Json(Integer value) : Json(int64_t(value)) {}
    Json(int64_t value);
    Json(double value);
    /// Keeps the shortest decimal form, so 0.1f is written as 0.1.
    Json(float value);
    Json(std::string value);
    Json(std::string_view value);
    Json(const char* value);
    template <class T>
    Json(const std::optional<T>& value) : Json(value ? Json(*value) : Json()) {}

    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(const Json&);
    Json& operator=(Json&&) noexcept;
    ~Json();

    static Json Array();
    static Json Array(std::vector<Json> items);
    static Json Object();
    /// `Json::Object({{"level", 3}, {"pack", id}})`
    static Json Object(std::initializer_list<JsonMember> members);

    /// Comments are allowed. `source` names the text in errors.
    static Json Parse(std::string_view text, std::string_view source = {});
    static std::optional<Json> TryParse(std::string_view text);
    /// Compact, or indented by two spaces. A non-finite number is written as null, invalid UTF-8 as U+FFFD.
    std::string Dump(bool indented = false) const;

    Kind GetKind() const { return Kind(_value.index()); }
    /// "a number", "an object" and so on, for messages.
    const char* KindName() const;
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsInteger() const { return GetKind() == Kind::Integer; }
    bool IsReal() const { return GetKind() == Kind::Real; }
    bool IsNumber() const { return IsInteger() || IsReal(); }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    /// These throw `JsonError` for another kind, or for a number that does not fit.
    bool AsBool() const;
    int AsInt() const;
    int64_t AsInt64() const;
    float AsFloat() const;
    double AsDouble() const;
    const std::string& AsString() const;

    bool BoolOr(bool fallback) const;
    int IntOr(int fallback) const;
    int64_t Int64Or(int64_t fallback) const;
    float FloatOr(float fallback) const;
    double DoubleOr(double fallback) const;
    std::string StringOr(std::string_view fallback = {}) const;
    /// A string as it is, null as nothing, and anything else as compact JSON.
    std::string ToText() const;

    /// Empty for any other kind.
    const std::vector<Json>& Items() const;
    const std::vector<JsonMember>& Members() const;
    /// These turn null into an empty array or object, and throw for any other kind.
    std::vector<Json>& EditItems();
    std::vector<JsonMember>& EditMembers();
    /// Of an array or object; else 0.
    size_t Size() const;

    /// Null when absent, so lookups chain. Use `Set` to write.
    const Json& operator[](std::string_view name) const;
    const Json& operator[](size_t index) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    const Json* Find(std::string_view name) const;
    Json* Find(std::string_view name);
    /// The exact name first, then any that differs only in ASCII case.
    const Json* FindIgnoringCase(std::string_view name) const;

    /// Replaces the member in its place, or appends it. Returns the stored value.
    Json& Set(std::string_view name, Json value);
    /// The member, added as null if it is absent.
    Json& Edit(std::string_view name);
    bool Remove(std::string_view name);
    void Add(Json item);
    /// Objects merge member by member, all the way down; anything else in `other` replaces what is here.
    void Merge(const Json& other);

    /// Deep. The order of members does not matter, and 2 equals 2.0.
    bool operator==(const Json& other) const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, std::vector<Json>, std::vector<JsonMember>> _value;
};

struct JsonMember {
    std::string Name;
    Json Value;
};

std::ostream& operator<<(std::ostream& stream, const Json& json);

} // namespace pitfold
