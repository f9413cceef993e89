#pragma once

#include <deque>
#include <limits>

#include "core/data/OrderedMap.h"
#include "core/data/Transfer.h"
#include "core/math/Math.h"

namespace pitfold {

/// A field may be a number, bool, string, enumeration, `Json`, vector type, colour, record (anything with `Describe`),
/// `Ref`, or an optional, `shared_ptr`, list, set or map of those. Any other type joins in by declaring its own pair of
/// `ReadValue` and `WriteValue` beside itself, like the ones below; it is then copied by assignment.
///
/// Reading is as forgiving as stored files need: numbers and booleans may come as text, text may come as a number, and
/// null gives an empty string or collection. Vectors also take `[x, y, z]` or one number for all axes.
#define PITFOLD_DECLARE_VALUE(Type)                                                                                    \
    void ReadValue(::pitfold::Reader& reader, const ::pitfold::Json& json, Type& value);                               \
    ::pitfold::Json WriteValue(::pitfold::Writer& writer, const Type& value)

PITFOLD_DECLARE_VALUE(bool);
PITFOLD_DECLARE_VALUE(float);
PITFOLD_DECLARE_VALUE(double);
PITFOLD_DECLARE_VALUE(std::string);
PITFOLD_DECLARE_VALUE(Json);
PITFOLD_DECLARE_VALUE(Vec2);
PITFOLD_DECLARE_VALUE(Vec3);
PITFOLD_DECLARE_VALUE(Vec4);
PITFOLD_DECLARE_VALUE(Vec2Int);
PITFOLD_DECLARE_VALUE(Vec3Int);
/// As Euler angles.
PITFOLD_DECLARE_VALUE(Quat);
PITFOLD_DECLARE_VALUE(Color);
PITFOLD_DECLARE_VALUE(Rect);

template <class T>
extern const ValueType ValueTypeOf;

struct Field {
    std::string_view Name;
    void* Value;
    const ValueType* Type;
    Mark Marks;
    const Json* Default;
};

/// What `Describe` lists a class's fields to. Templates, copies, saves, wire records and remote configuration all go
/// through that one list.
class Fields {
public:
    template <class T>
    void operator()(std::string_view name, T& value, Mark marks = Mark::None) {
        Visit({name, &value, &ValueTypeOf<T>, marks, nullptr});
    }

    /// For the `SkipDefaults` settings, when the default is not zero or null.
    template <class T>
    void WithDefault(std::string_view name, T& value, const Json& declaredDefault, Mark marks = Mark::None) {
        Visit({name, &value, &ValueTypeOf<T>, marks, &declaredDefault});
    }

protected:
    ~Fields() = default;
    virtual void Visit(const Field& field) = 0;
};

} // namespace pitfold

#include "core/data/ValueTypes.h"

namespace pitfold {

/// These throw `JsonError` when the value does not fit.
template <class T>
void ReadJson(const Json& json, T& value, ReadSettings settings = {}) {
    Reader(std::move(settings)).ReadMember({}, json, ValueTypeOf<T>, &value);
}

template <class T>
T FromJson(const Json& json, ReadSettings settings = {}) {
    T value{};
    ReadJson(json, value, std::move(settings));
    return value;
}

template <class T>
Json ToJson(const T& value, WriteSettings settings = {}) {
    Writer writer(settings);
    return ValueTypeOf<T>.Write(writer, &value);
}

/// A copy of the described fields that shares no record with the original.
template <class T>
T DeepCopy(const T& value) {
    T copy{};
    Cloner cloner;
    ValueTypeOf<T>.Copy(cloner, &copy, &value);
    return copy;
}

} // namespace pitfold
