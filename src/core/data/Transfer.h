#pragma once

#include <functional>
#include <unordered_map>

#include "core/data/Enum.h"
#include "core/data/Json.h"
#include "core/data/TypeRegistry.h"
#include "core/object/Ref.h"

namespace pitfold {

/// What a class says about one of its fields. Combine with `|`.
enum class Mark : uint32_t {
    None = 0,
    /// Left out when `WriteSettings::OmitLocalOnly` is set.
    LocalOnly = 1 << 0,
    /// Written but never read, so it may be a local variable computed in `Describe`.
    WriteOnly = 1 << 1,
    /// Read but never written.
    ReadOnly = 1 << 2,
    OmitNull = 1 << 3,
    /// Enumerations in this field are written as names. Reading always takes both forms.
    ByName = 1 << 4,
    /// A reference that a template may leave unbound.
    Optional = 1 << 5,
    /// A collection that reading replaces, whatever the settings say.
    Replace = 1 << 6,
};
constexpr Mark operator|(Mark a, Mark b) {
    return Mark(uint32_t(a) | uint32_t(b));
}
constexpr bool HasMark(Mark marks, Mark mark) {
    return (uint32_t(marks) & uint32_t(mark)) != 0;
}

/// Finds the objects that reference fields name while a template is read.
class ReferenceBinder {
public:
    using Accepts = bool (*)(Object*);

    virtual ~ReferenceBinder() = default;
    /// Null when `path` leads to nothing that `accepts` takes.
    virtual Object* Bind(std::string_view path, Accepts accepts) = 0;
    /// For a field that the text does not mention.
    virtual Object* BindByFieldName(std::string_view field, Accepts accepts, bool optional) = 0;
};

struct ReadSettings {
    /// Names the document in errors.
    std::string Source;
    /// Lists, maps and nested records that the text mentions start afresh. Otherwise they are filled in place: list
    /// items are appended and map entries set.
    bool Replace = false;
    /// As `Replace`, for maps and sets alone.
    bool ReplaceMaps = false;
    /// A null leaves the field as it is.
    bool IgnoreNulls = false;
    /// A value equal to the field's declared default (zero, unless `Fields::WithDefault` gave one) is not assigned.
    bool SkipDefaults = false;
    /// For our own content: a member that matches no field is an error.
    bool Strict = false;
    /// For the content test: fields also load and check whatever they name.
    bool Audit = false;
    /// When set, a field that does not fit is reported here and skipped, instead of failing the whole read.
    std::function<void(const JsonError&)> OnFieldError;
    ReferenceBinder* Binder = nullptr;
};

struct WriteSettings {
    bool OmitLocalOnly = false;
    bool OmitNulls = false;
    bool SkipDefaults = false;
    bool EnumsByName = false;
    /// Write "$type" where a pointer holds a subclass of its declared type.
    bool TypeNames = true;
};

class Fields;
class Reader;
class Writer;
class Cloner;

/// How one C++ type is read, written and copied. `Fields.h` makes one for each type in use.
struct ValueType {
    void (*Read)(Reader&, const Json&, void* value);
    Json (*Write)(Writer&, const void* value);
    void (*Copy)(Cloner&, void* to, const void* from);
    /// Only for `Ref` fields.
    bool (*BindByName)(ReferenceBinder&, std::string_view field, bool optional, void* value);
    /// Whether the type's default is zero (numbers, vectors) rather than null (text, collections, records).
    bool DefaultsToZero;
};

/// Any record, as the non-template code sees it.
struct RecordView {
    void* Record;
    void (*Describe)(void* record, Fields&);
};

class Reader {
public:
    explicit Reader(ReadSettings settings) : Settings(std::move(settings)) {}

    /// Throws a `JsonError` that names the source and the path to the value being read.
    [[noreturn]] void Fail(std::string_view problem) const;
    [[noreturn]] void FailKind(const Json& json, std::string_view expected) const;

    /// Reads `json` into `value`, one step further down the path.
    void ReadMember(std::string_view name, const Json& json, const ValueType& type, void* value);
    void ReadItem(size_t index, const Json& json, const ValueType& type, void* value);
    void ReadRecord(const Json& json, RecordView record);
    int64_t ReadInteger(const Json& json, int64_t min, int64_t max) const;
    int64_t ReadEnum(const Json& json, const EnumTable* names) const;
    /// The registered type that the object's "$type" names; null when it has no such member.
    const TypeRegistry::Entry* ReadTypeName(const Json& json) const;
    Object* ReadReference(const Json& json, ReferenceBinder::Accepts accepts) const;

    ReadSettings Settings;

private:
    struct Step {
        std::string_view name;
        size_t index;
    };
    void ReadStep(Step step, const Json& json, const ValueType& type, void* value);

    std::vector<Step> _path;
};

class Writer {
public:
    explicit Writer(WriteSettings settings) : Settings(settings) {}

    /// `subclass`, when given, is written as "$type".
    Json WriteRecord(RecordView record, const std::type_info* subclass = nullptr);
    Json WriteEnum(int64_t value, const EnumTable* names) const;

    WriteSettings Settings;

private:
    int _depth = 0;
};

/// Makes deep copies, in which references to the originals lead to the copies.
class Cloner {
public:
    void Map(const Object& original, Object& copy) { _copies[&original] = &copy; }
    /// The copy of `object`, or the object itself if it lies outside what is being copied.
    Object* Remap(Object* object) const;
    void CopyRecord(RecordView to, RecordView from);
    /// The registry's entry for `type`; throws if it has none.
    static const TypeRegistry::Entry* EntryFor(const std::type_info& type);

private:
    std::unordered_map<const Object*, Object*> _copies;
    std::vector<const void*> _sources;
};

} // namespace pitfold
