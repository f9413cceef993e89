/*
 * Moves records between JSON and memory, and from one object to another, by letting each record
 * describe its fields to a visitor. For each field, Reader finds the matching member and calls the
 * field type's Read, Writer collects what its Write returns, and Cloner calls its Copy with the
 * matching source. Reader keeps the path of the value being read for its error messages. Marks on
 * a field switch some settings on for that field and everything nested in it, and the old state
 * returns afterwards.
 */
#include "core/data/Transfer.h"

#include "core/data/Fields.h"
#include "core/text/Text.h"

namespace pitfold {
namespace {

constexpr std::string_view TypeMember = "$type";

// Wraps a callable in the Fields interface that Describe expects. The adapter lives only for this
// call.
template <class Visitor>
void VisitFields(RecordView record, Visitor visitor) {
    struct Adapter final : Fields {
        explicit Adapter(Visitor& visitor) : visitor(visitor) {}
        void Visit(const Field& field) override { visitor(field); }
        Visitor& visitor;
    } adapter(visitor);
    record.Describe(record.Record, adapter);
}

/// Sets a variable for as long as it exists.
template <class T>
class Temporarily {
public:
    Temporarily(T& variable, T value) : _variable(variable), _previous(std::exchange(variable, value)) {}
    // Runs on exceptions too, so a field that failed leaves no changed setting behind for the next
    // one.
    ~Temporarily() { _variable = _previous; }

private:
    T& _variable;
    T _previous;
};

// An object is zero when all its members are, such as {"x":0,"y":0.0}. An empty object is not, and
// neither is null, an empty text or an array.
bool IsZero(const Json& json) {
    if (json.IsObject()) return json.Size() > 0 && std::ranges::all_of(json.Members(), IsZero, &JsonMember::Value);
    return json == Json(0) || json == Json(false);
}

bool IsDeclaredDefault(const Field& field, const Json& json) {
    // A declared default decides alone: where it is 1, a 0 is not a default and gets written.
    if (field.Default) return json == *field.Default;
    return json.IsNull() || (field.Type->DefaultsToZero && IsZero(json));
}

/// Reads the members of one object into the fields of one record.
class RecordReading {
public:
    RecordReading(Reader& reader, const Json& json) : _reader(reader), _settings(reader.Settings), _json(json) {}

    void Read(RecordView record) {
        VisitFields(record, [this](const Field& field) { Tolerating([&] { ReadField(field); }); });
        if (!_settings.Strict) return;
        // Compares the addresses of values, not names, so a member matched under another case
        // counts as used. If both "level" and "Level" are present, only the one that was read is
        // known.
        for (const JsonMember& member : _json.Members())
            if (member.Name != TypeMember && std::ranges::find(_used, &member.Value) == _used.end())
                Tolerating([&] { _reader.Fail(fmt::format("unknown field \"{}\"", member.Name)); });
    }

private:
    // With a handler, a failed step is reported and the next one still runs; without one, the
    // first error ends the reading. Only JsonError is caught, so programming errors always get
    // through.
    template <class Step>
    void Tolerating(Step step) {
        if (!_settings.OnFieldError) return step();
        try {
            step();
        } catch (const JsonError& error) {
            _settings.OnFieldError(error);
        }
    }

    void ReadField(const Field& field) {
        const Json* value = _json.FindIgnoringCase(field.Name);
        // Recorded before the checks below, so that a member that is present but skipped, such as
        // a write-only one, is not reported as unknown.
        if (value && _settings.Strict) _used.push_back(value);
        if (HasMark(field.Marks, Mark::WriteOnly)) return;
        // From here on, each early return leaves the field with the value it already had.
        if (!value) return BindByName(field);
        if (_settings.IgnoreNulls && value->IsNull()) return;
        if (_settings.SkipDefaults && IsDeclaredDefault(field, *value)) return;
        // A mark can switch replacing on, but not off when it is already in force.
        const Temporarily replace(_settings.Replace, _settings.Replace || HasMark(field.Marks, Mark::Replace));
        _reader.ReadMember(field.Name, *value, *field.Type, field.Value);
    }

    void BindByName(const Field& field) {
        // Without a binder, or for a type that cannot bind, a missing member is no error, whatever
        // its marks.
        if (!_settings.Binder || !field.Type->BindByName) return;
        const bool optional = HasMark(field.Marks, Mark::Optional);
        if (!field.Type->BindByName(*_settings.Binder, field.Name, optional, field.Value) && !optional)
            _reader.Fail(fmt::format("the reference \"{}\" is unbound", field.Name));
    }

    Reader& _reader;
    ReadSettings& _settings;
    const Json& _json;
    std::vector<const Json*> _used;
};

} // namespace

// Joins the source and the path in front of the problem. The steps "pack", "items" and index 3
// give "pack.items[3]: ". An index of npos marks a named step.
void Reader::Fail(std::string_view problem) const {
    std::string path;
    for (const Step& step : _path) {
        if (step.index != std::string_view::npos)
            path += fmt::format("[{}]", step.index);
        else if (!step.name.empty())
            path.append(path.empty() ? "" : ".").append(step.name);
    }
    std::string message;
    for (const std::string& place : {Settings.Source, path})
        if (!place.empty()) message += place + ": ";
    throw JsonError(message.append(problem));
}

void Reader::FailKind(const Json& json, std::string_view expected) const {
    constexpr size_t MaxQuoted = 40;
    // A text over 40 bytes is described by its kind, which keeps messages short.
    const bool quoted = json.IsNumber() || (json.IsString() && json.AsString().size() <= MaxQuoted);
    Fail(fmt::format("expected {}, found {}", expected, quoted ? json.Dump() : json.KindName()));
}

void Reader::ReadMember(std::string_view name, const Json& json, const ValueType& type, void* value) {
    ReadStep({name, std::string_view::npos}, json, type, value);
}

void Reader::ReadItem(size_t index, const Json& json, const ValueType& type, void* value) {
    ReadStep({{}, index}, json, type, value);
}

void Reader::ReadStep(Step step, const Json& json, const ValueType& type, void* value) {
    struct Leave {
        ~Leave() { path.pop_back(); }
        std::vector<Step>& path;
    };
    _path.push_back(step);
    // Takes the step off even when Read throws; otherwise later errors would name a wrong place
    // after a tolerated failure. Fail has built its message by then.
    const Leave leave{_path};
    type.Read(*this, json, value);
}

void Reader::ReadRecord(const Json& json, RecordView record) {
    if (!json.IsObject()) FailKind(json, "an object");
    RecordReading(*this, json).Read(record);
}

int64_t Reader::ReadInteger(const Json& json, int64_t min, int64_t max) const {
    std::optional<int64_t> value;
    if (json.IsInteger())
        value = json.AsInt64();
    else if (json.IsString())
        value = Text::ParseInt64(json.AsString());
    else if (json.IsReal() && json == Json(json.Int64Or(0)))
        value = json.AsInt64();
    if (!value) FailKind(json, "a whole number");
    if (*value < min || *value > max) Fail(fmt::format("{} is out of range", *value));
    return *value;
}

int64_t Reader::ReadEnum(const Json& json, const EnumTable* names) const {
    constexpr int Min = std::numeric_limits<int>::min();
    constexpr int Max = std::numeric_limits<int>::max();
    // Without a table, or for a value that is not a text, this reads a number. A text without a
    // table may still hold digits.
    if (!names || !json.IsString()) return ReadInteger(json, Min, Max);
    const std::optional<int64_t> value = names->Parse(json.AsString());
    // Quotes the first entry, so a table must have at least one.
    if (!value) FailKind(json, "a name such as \"" + names->Entries().front().Name + '"');
    return ReadInteger(*value, Min, Max);
}

const TypeRegistry::Entry* Reader::ReadTypeName(const Json& json) const {
    const Json* member = json.Find(TypeMember);
    if (!member) return nullptr;
    // Other writers give "Some.Namespace.Class, Module"; only the class counts.
    const std::string written = member->StringOr();
    std::string_view name = std::string_view(written).substr(0, written.find(','));
    const TypeRegistry::Entry* entry = TypeRegistry::Find(name);
    // Tries the full name first, then the part after the last dot: "Game.Levels.Boss, Main" is
    // looked up as "Game.Levels.Boss" and then as "Boss". Without a dot, rfind gives npos, and
    // adding 1 wraps to 0, the whole name.
    if (!entry) entry = TypeRegistry::Find(name.substr(name.rfind('.') + 1));
    if (!entry) Fail(fmt::format("unknown type \"{}\"", written));
    return entry;
}

Object* Reader::ReadReference(const Json& json, ReferenceBinder::Accepts accepts) const {
    // Null is a valid way to refer to nothing. A name, by contrast, must bind, so without a binder
    // it fails.
    if (json.IsNull()) return nullptr;
    if (!json.IsString()) FailKind(json, "a node's name");
    Object* object = Settings.Binder ? Settings.Binder->Bind(json.AsString(), accepts) : nullptr;
    if (!object) Fail(fmt::format("no node \"{}\" has what this reference needs", json.AsString()));
    return object;
}

Json Writer::WriteRecord(RecordView record, const std::type_info* subclass) {
    // A record that reaches itself would recurse without end; the depth limit turns that into an
    // error.
    if (_depth >= Json::MaxDepth) throw JsonError("A record contains itself, or is nested too deeply.");
    const Temporarily deeper(_depth, _depth + 1);

    Json json = Json::Object();
    // Set before the fields, so the type name is the first member.
    if (subclass && Settings.TypeNames) json.Set(TypeMember, Cloner::EntryFor(*subclass)->Name);
    VisitFields(record, [&](const Field& field) {
        if (HasMark(field.Marks, Mark::ReadOnly)) return;
        if (Settings.OmitLocalOnly && HasMark(field.Marks, Mark::LocalOnly)) return;
        const Temporarily byName(Settings.EnumsByName, Settings.EnumsByName || HasMark(field.Marks, Mark::ByName));
        // The value is written before the checks for null and default, because both judge the JSON
        // form.
        Json value = field.Type->Write(*this, field.Value);
        if (value.IsNull() && (Settings.OmitNulls || HasMark(field.Marks, Mark::OmitNull))) return;
        if (Settings.SkipDefaults && IsDeclaredDefault(field, value)) return;
        json.EditMembers().push_back({std::string(field.Name), std::move(value)});
    });
    return json;
}

Json Writer::WriteEnum(int64_t value, const EnumTable* names) const {
    return names && Settings.EnumsByName ? Json(names->NameOf(value)) : Json(value);
}

// A pointer with no recorded copy comes back unchanged, so references to objects outside the
// copied ones keep their target. An object's copy must be recorded before references to it are
// remapped.
Object* Cloner::Remap(Object* object) const {
    const auto copy = _copies.find(object);
    return copy != _copies.end() ? copy->second : object;
}

void Cloner::CopyRecord(RecordView to, RecordView from) {
    // Both records list the same fields in the same order. Nested records stack their sources on top of these.
    const size_t first = _sources.size();
    VisitFields(from, [&](const Field& field) { _sources.push_back(field.Value); });
    // Fixed before copying starts. A nested CopyRecord pushes its sources above this mark and cuts
    // the list back to it. Since that may reallocate the vector, sources are read by index.
    const size_t end = _sources.size();
    size_t next = first;
    VisitFields(to, [&](const Field& field) {
        if (next == end) return;
        const void* source = _sources[next++];
        // The source was consumed above even if the field is skipped here, which keeps the
        // remaining fields paired.
        if (!HasMark(field.Marks, Mark::WriteOnly)) field.Type->Copy(*this, field.Value, source);
    });
    _sources.resize(first);
}

const TypeRegistry::Entry* Cloner::EntryFor(const std::type_info& type) {
    const TypeRegistry::Entry* entry = TypeRegistry::Find(type);
    // Not a JsonError, so RecordReading would not pass it to the field error handler. Callers get
    // a valid entry or an exception, never null.
    if (!entry) throw std::logic_error(TypeName(type) + " lacks REGISTER_TYPE.");
    return entry;
}

} // namespace pitfold
