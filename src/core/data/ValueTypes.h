/*
 * Turns a C++ type into a table of functions that read it from JSON, write it and copy it, so that
 * code holding only a `void*` can handle a field. `ValueTypeOf<T>` builds the table from
 * `Codec<T>`, and the concepts choose the specialization. Optionals, pointers, lists and maps go
 * on to the codecs of what they hold. Reading without `Replace` builds on the value already there,
 * while copying takes a `Cloner` along to carry references over.
 */
#pragma once

// The second half of Fields.h: one `Codec` for each family of field types. Include Fields.h, not this.

namespace pitfold {
namespace detail {

// A type with its own `ReadValue` is settled by this alone: the number, enumeration, record, list
// and map codecs each exclude it, because a type that met two of their constraints would make the
// choice ambiguous.
template <class T>
concept CustomValue = requires(Reader& reader, const Json& json, T& value) { ReadValue(reader, json, value); };
template <class T>
concept Record = requires(T& record, Fields& fields) { record.Describe(fields); };
template <class T>
concept MapLike = requires { typename T::mapped_type; };
template <class T>
concept SetLike = !MapLike<T> && requires { typename T::key_type; };
template <class T>
concept ListLike = requires(T& list) { list.emplace_back(); };

// For values that one assignment copies whole. The `Cloner` goes unused, so a type with its own
// `ReadValue` that holds a `shared_ptr` would still share the original's object after the copy.
template <class T>
struct CopiedByAssignment {
    static void Copy(Cloner&, T& to, const T& from) { to = from; }
};

template <class T>
struct Codec {
    static_assert(sizeof(T) == 0, "A field's type needs Describe(Fields&), or its own ReadValue and WriteValue.");
};

template <CustomValue T>
struct Codec<T> : CopiedByAssignment<T> {
    static void Read(Reader& reader, const Json& json, T& value) { ReadValue(reader, json, value); }
    static Json Write(Writer& writer, const T& value) { return WriteValue(writer, value); }
};

template <std::integral T>
    requires(!CustomValue<T>)
struct Codec<T> : CopiedByAssignment<T> {
    static void Read(Reader& reader, const Json& json, T& value) {
        // The top is the lesser of the type's own maximum and the signed 64-bit one: an `int8_t`
        // takes -128 to 127, and a `uint64_t` stops at 9223372036854775807.
        constexpr auto max = std::min<uint64_t>(std::numeric_limits<T>::max(), std::numeric_limits<int64_t>::max());
        value = T(reader.ReadInteger(json, std::numeric_limits<T>::min(), max));
    }
    static Json Write(Writer&, const T& value) { return value; }
};

template <class T>
    requires(std::is_enum_v<T> && !CustomValue<T>)
struct Codec<T> : CopiedByAssignment<T> {
    static const EnumTable* Names() {
        if constexpr (NamedEnum<T>) return &EnumTableOf(T{});
        return nullptr;
    }
    static void Read(Reader& reader, const Json& json, T& value) { value = T(reader.ReadEnum(json, Names())); }
    static Json Write(Writer& writer, const T& value) { return writer.WriteEnum(int64_t(value), Names()); }
};

template <Record T>
    requires(!CustomValue<T>)
struct Codec<T> {
    // One `Describe` serves reading, writing and copying, so the const is cast away here; a
    // `Describe` that changed fields by itself would alter a record while it is written. The view
    // only borrows the record, which must outlive it.
    static RecordView View(const T& record) {
        return {const_cast<T*>(&record), [](void* self, Fields& fields) { static_cast<T*>(self)->Describe(fields); }};
    }
    static void Finish(T& record) {
        if constexpr (requires { record.OnAfterRead(); }) record.OnAfterRead();
    }
    static void Read(Reader& reader, const Json& json, T& record) {
        // A null leaves the record as it was, without `OnAfterRead`. Otherwise that runs once the
        // fields are in, here and after a copy alike.
        if (json.IsNull()) return;
        reader.ReadRecord(json, View(record));
        Finish(record);
    }
    static Json Write(Writer& writer, const T& record) { return writer.WriteRecord(View(record)); }
    static void Copy(Cloner& cloner, T& to, const T& from) {
        cloner.CopyRecord(View(to), View(from));
        Finish(to);
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static void Read(Reader& reader, const Json& json, std::optional<T>& value) {
        if (json.IsNull()) return value.reset();
        // Reading goes into a separate value, so an exception part-way leaves the old one whole.
        // Without `Replace` it starts from a copy of the old value.
        T read = value && !reader.Settings.Replace ? *value : T{};
        Codec<T>::Read(reader, json, read);
        value = std::move(read);
    }
    static Json Write(Writer& writer, const std::optional<T>& value) {
        return value ? Codec<T>::Write(writer, *value) : Json();
    }
    static void Copy(Cloner& cloner, std::optional<T>& to, const std::optional<T>& from) {
        if (!from) return to.reset();
        Codec<T>::Copy(cloner, to.emplace(), *from);
    }
};

/// A pointer to a `Described` subclass, or to an interface that one implements, takes the subclass that "$type" names.
template <class T>
struct Codec<std::shared_ptr<T>> {
    static std::shared_ptr<T> CreateDeclared() {
        if constexpr (std::is_default_constructible_v<T>) return std::make_shared<T>();
        return nullptr;
    }
    static Described* AsDescribed(T& value) {
        if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<Described*>(&value);
        return nullptr;
    }
    static void Read(Reader& reader, const Json& json, std::shared_ptr<T>& value) {
        if (json.IsNull()) return value.reset();
        // Without `Replace` the object already held is filled in place, so its other holders see
        // the new values. A type name in the JSON overrides that: a new object is made even when
        // the old one had that type.
        std::shared_ptr<T> read = reader.Settings.Replace ? nullptr : value;
        if (const TypeRegistry::Entry* named = std::is_polymorphic_v<T> ? reader.ReadTypeName(json) : nullptr) {
            read = TypeRegistry::Create<T>(named);
            if (!read) reader.Fail("the type " + named->Name + " does not belong here");
        }
        if (!read) read = CreateDeclared();
        if (!read) reader.Fail("\"$type\" is missing");
        if (Described* described = AsDescribed(*read))
            Codec<Described>::Read(reader, json, *described);
        else if constexpr (Record<T> || CustomValue<T>)
            Codec<T>::Read(reader, json, *read);
        value = std::move(read);
    }
    static Json Write(Writer& writer, const std::shared_ptr<T>& value) {
        if (!value) return {};
        if (Described* described = AsDescribed(*value)) {
            const std::type_info& actual = typeid(*described);
            // The type is passed on only when it differs from the declared one; for a plain `T`,
            // `CreateDeclared` makes the right object on reading.
            return writer.WriteRecord(Codec<Described>::View(*described), actual == typeid(T) ? nullptr : &actual);
        }
        if constexpr (Record<T> || CustomValue<T>) return Codec<T>::Write(writer, *value);
        return {};
    }
    static void Copy(Cloner& cloner, std::shared_ptr<T>& to, const std::shared_ptr<T>& from) {
        if (!from) return to.reset();
        if (Described* described = AsDescribed(*from)) {
            const std::type_info& actual = typeid(*described);
            // The new object gets the original's actual class. Each pointer gets an object of its
            // own, so two pointers that shared one no longer do in the copy.
            to = actual == typeid(T) ? CreateDeclared() : TypeRegistry::Create<T>(Cloner::EntryFor(actual));
            Codec<Described>::Copy(cloner, *AsDescribed(*to), *described);
        } else if constexpr (Record<T> || CustomValue<T>) {
            to = Require(CreateDeclared(), "a default constructor to copy with");
            Codec<T>::Copy(cloner, *to, *from);
        }
    }
};

template <class T>
struct Codec<Ref<T>> {
    static bool Accepts(Object* object) { return dynamic_cast<T*>(object) != nullptr; }
    static void Read(Reader& reader, const Json& json, Ref<T>& value) {
        value = Ref<T>::Cast(reader.ReadReference(json, Accepts));
    }
    static Json Write(Writer&, const Ref<T>&) { return {}; }
    static void Copy(Cloner& cloner, Ref<T>& to, const Ref<T>& from) {
        to = Ref<T>::Cast(cloner.Remap(from.Handle().Resolve()));
    }
    // The result is assigned before it is tested, so the field is overwritten even when nothing
    // was found. The answer is whether it now refers to something.
    static bool BindByName(ReferenceBinder& binder, std::string_view field, bool optional, void* value) {
        return bool(*static_cast<Ref<T>*>(value) = Ref<T>::Cast(binder.BindByFieldName(field, Accepts, optional)));
    }
};

template <class T>
    requires((ListLike<T> || SetLike<T>) && !CustomValue<T> && !Record<T>)
struct Codec<T> {
    using Item = T::value_type;

    static void Read(Reader& reader, const Json& json, T& list) {
        if (!json.IsArray() && !json.IsNull()) reader.FailKind(json, "an array");
        T read;
        for (size_t i = 0; i < json.Size(); ++i) {
            Item item{};
            reader.ReadItem(i, json[i], ValueTypeOf<Item>, &item);
            read.insert(read.end(), std::move(item));
        }
        // Items were gathered apart, so a failing one leaves the old list untouched. Without a
        // replace setting they are added at the end: [1, 2] read with [3] gives [1, 2, 3].
        // `ReplaceMaps` replaces sets but not lists.
        if (json.IsNull() || list.empty() || reader.Settings.Replace || (SetLike<T> && reader.Settings.ReplaceMaps))
            list = std::move(read);
        else
            for (auto&& item : read)
                list.insert(list.end(), std::move(item));
    }
    static Json Write(Writer& writer, const T& list) {
        Json json = Json::Array();
        for (const Item& item : list)
            json.Add(Codec<Item>::Write(writer, item));
        return json;
    }
    static void Copy(Cloner& cloner, T& to, const T& from) {
        to.clear();
        for (const Item& item : from) {
            Item copy{};
            Codec<Item>::Copy(cloner, copy, item);
            to.insert(to.end(), std::move(copy));
        }
    }
};

/// Keys are written as text: an enumeration as its name, a number in decimal.
template <MapLike T>
    requires(!CustomValue<T> && !Record<T>)
struct Codec<T> {
    using Key = T::key_type;
    using Value = T::mapped_type;

    static void Read(Reader& reader, const Json& json, T& map) {
        if (!json.IsObject() && !json.IsNull()) reader.FailKind(json, "an object");
        T read;
        for (const JsonMember& member : json.Members()) {
            Key key{};
            // The key is read by its own codec, from the member's name as a text value. Two names
            // that give one key share an entry, the second read on top of the first.
            reader.ReadMember(member.Name, Json(member.Name), ValueTypeOf<Key>, &key);
            reader.ReadMember(member.Name, member.Value, ValueTypeOf<Value>, &read[key]);
        }
        // Merging goes by whole entries: {1: a, 2: b} read with {2: c} gives {1: a, 2: c}.
        if (json.IsNull() || map.empty() || reader.Settings.Replace || reader.Settings.ReplaceMaps)
            map = std::move(read);
        else
            for (auto& [key, value] : read)
                map[key] = std::move(value);
    }
    static Json Write(Writer& writer, const T& map) {
        // Keys need a writer of their own, as the caller's settings may not write enumerations by
        // name.
        Writer keyWriter({.EnumsByName = true});
        Json json = Json::Object();
        for (const auto& [key, value] : map)
            json.EditMembers().push_back(
                {Codec<Key>::Write(keyWriter, key).ToText(), Codec<Value>::Write(writer, value)});
        return json;
    }
    static void Copy(Cloner& cloner, T& to, const T& from) {
        to.clear();
        for (const auto& [key, value] : from)
            Codec<Value>::Copy(cloner, to[key], value);
    }
};

// Of the codecs above only that of `Ref` has `BindByName`; the others leave null in the table.
template <class T>
constexpr auto BinderOf() -> decltype(ValueType::BindByName) {
    if constexpr (requires { &Codec<T>::BindByName; }) return &Codec<T>::BindByName;
    return nullptr;
}

template <class T>
constexpr bool DefaultsToZero = std::is_arithmetic_v<T> || std::is_enum_v<T> || requires { typename T::length_type; };

} // namespace detail

// The casts check nothing: a pointer handed to a table must point at exactly its `T`.
template <class T>
const ValueType ValueTypeOf = {
    [](Reader& reader, const Json& json, void* value) {
        detail::Codec<T>::Read(reader, json, *static_cast<T*>(value));
    },
    [](Writer& writer, const void* value) { return detail::Codec<T>::Write(writer, *static_cast<const T*>(value)); },
    [](Cloner& cloner, void* to, const void* from) {
        detail::Codec<T>::Copy(cloner, *static_cast<T*>(to), *static_cast<const T*>(from));
    },
    detail::BinderOf<T>(),
    detail::DefaultsToZero<T>,
};

// The commonest tables are compiled once, in Fields.cpp.
extern template const ValueType ValueTypeOf<bool>;
extern template const ValueType ValueTypeOf<int>;
extern template const ValueType ValueTypeOf<float>;
extern template const ValueType ValueTypeOf<std::string>;
extern template const ValueType ValueTypeOf<std::vector<int>>;
extern template const ValueType ValueTypeOf<std::vector<float>>;
extern template const ValueType ValueTypeOf<std::vector<std::string>>;

} // namespace pitfold
