/*
 * Reads and writes the basic field types as JSON, one pair of functions for each type. Vectors and
 * rectangles, and colours given as an object or array, share one component reader, which hands
 * each number on to ReadMember with the component's own type. How a value of the wrong kind is met
 * depends on the type: plain values fail in any mode, while components and colours fail only under
 * strict settings and otherwise keep what they hold.
 */
#include "core/data/Fields.h"

#include "core/text/Text.h"

namespace pitfold {
namespace {

/// An object may leave components out, which then keep their value; `names` has one letter for each.
template <class Number, size_t Count>
void ReadComponents(Reader& reader, const Json& json, std::string_view names, std::array<Number*, Count> components) {
    // Null leaves all components alone, even under strict settings, because this comes before the
    // check of the kind.
    if (json.IsNull()) return;
    // An array may be shorter than the components but neither empty nor longer: three components
    // take one to three items.
    if (json.IsArray() ? json.Size() == 0 || json.Size() > Count : !json.IsObject() && !json.IsNumber()) {
        // In stored and downloaded files a value of the wrong kind leaves the one that is there.
        if (reader.Settings.Strict) reader.FailKind(json, fmt::format("{} numbers", Count));
        return;
    }
    for (size_t i = 0; i < Count; ++i) {
        const std::string_view name = names.substr(i, 1);
        // A single number stands for each component in turn, so 2 read into a Vec3 gives (2, 2,
        // 2).
        const Json& component = json.IsArray() ? json[i] : json.IsObject() ? json[name] : json;
        // Every item that an array does have goes to ReadMember, whatever its kind, but an
        // object's member is passed over unless it is a number.
        if (component.IsNumber() || (json.IsArray() && i < json.Size()))
            reader.ReadMember(name, component, ValueTypeOf<Number>, components[i]);
    }
}

template <class Vector>
void ReadVector(Reader& reader, const Json& json, Vector& vector) {
    // The pointers lead into the vector itself, so a component that is not read keeps its value.
    // The vector's length also decides how many letters of "xyzw" count.
    std::array<typename Vector::value_type*, Vector::length()> components;
    for (int i = 0; i < Vector::length(); ++i)
        components[i] = &vector[i];
    ReadComponents(reader, json, "xyzw", components);
}

template <class Vector>
Json WriteVector(const Vector& vector) {
    Json json;
    for (int i = 0; i < Vector::length(); ++i)
        json.Set(std::string_view("xyzw").substr(i, 1), vector[i]);
    return json;
}

} // namespace

void ReadValue(Reader& reader, const Json& json, bool& value) {
    // Any integer but 0 is true. Text must be one of the two words, in any case; other text fails,
    // even "1".
    if (json.IsBool())
        value = json.AsBool();
    else if (json.IsInteger())
        value = json.AsInt64() != 0;
    else if (Text::EqualsIgnoreCase(json.StringOr(), "true") || Text::EqualsIgnoreCase(json.StringOr(), "false"))
        value = Text::EqualsIgnoreCase(json.AsString(), "true");
    else
        reader.FailKind(json, "true or false");
}

Json WriteValue(Writer&, const bool& value) {
    return value;
}

void ReadValue(Reader& reader, const Json& json, double& value) {
    std::optional<double> number;
    if (json.IsNumber()) number = json.AsDouble();
    if (json.IsString()) number = Text::ParseDouble(json.AsString());
    // FailKind has to throw here, since the next line takes the number out of the optional without
    // another test. Text can parse to an infinity, so the finite test covers it too.
    if (!number || !std::isfinite(*number)) reader.FailKind(json, "a number");
    value = *number;
}

// JSON has no form for infinity or NaN, and a null in a number's place would make the whole file unreadable.
Json WriteValue(Writer&, const double& value) {
    return std::isfinite(value) ? value : 0.0;
}

void ReadValue(Reader& reader, const Json& json, float& value) {
    double wide = 0;
    ReadValue(reader, json, wide);
    // A finite double can still be too large for a float: 1e39 would turn into infinity. The field
    // is assigned only after this test.
    if (!std::isfinite(float(wide))) reader.Fail(fmt::format("{} is out of range", wide));
    value = float(wide);
}

Json WriteValue(Writer&, const float& value) {
    return std::isfinite(value) ? value : 0.0f;
}

void ReadValue(Reader& reader, const Json& json, std::string& value) {
    if (json.IsArray() || json.IsObject()) reader.FailKind(json, "a text");
    value = json.ToText();
}

Json WriteValue(Writer&, const std::string& value) {
    return value;
}

void ReadValue(Reader&, const Json& json, Json& value) {
    value = json;
}

Json WriteValue(Writer&, const Json& value) {
    return value;
}

// The declared functions are plain overloads, not templates, so each vector type needs its own
// pair, which forwards to the shared templates above.
#define DEFINE_VECTOR_VALUE(Vector)                                                                                    \
    void ReadValue(Reader& reader, const Json& json, Vector& value) {                                                  \
        ReadVector(reader, json, value);                                                                               \
    }                                                                                                                  \
    Json WriteValue(Writer&, const Vector& value) {                                                                    \
        return WriteVector(value);                                                                                     \
    }

DEFINE_VECTOR_VALUE(Vec2)
DEFINE_VECTOR_VALUE(Vec3)
DEFINE_VECTOR_VALUE(Vec4)
DEFINE_VECTOR_VALUE(Vec2Int)
DEFINE_VECTOR_VALUE(Vec3Int)

void ReadValue(Reader& reader, const Json& json, Quat& value) {
    Vec3 degrees;
    ReadVector(reader, json, degrees);
    // The rotation is rebuilt from three angles in degrees, so x, y and z in the JSON are not the
    // quaternion's own components. A single 90 sets all three angles.
    value = Math::Euler(degrees);
}

Json WriteValue(Writer&, const Quat& value) {
    return WriteVector(Math::ToEuler(value));
}

void ReadValue(Reader& reader, const Json& json, Color& value) {
    if (json.IsObject() || json.IsArray())
        return ReadComponents(reader, json, "rgba", std::array{&value.r, &value.g, &value.b, &value.a});
    // A bare number comes here too and is not spread over the channels as it is for vectors.
    const std::optional<Color> parsed = Color::Parse(json.StringOr());
    if (!parsed && reader.Settings.Strict) reader.FailKind(json, "a colour such as \"#RRGGBB\"");
    value = parsed.value_or(value);
}

Json WriteValue(Writer&, const Color& value) {
    return value.ToHex();
}

void ReadValue(Reader& reader, const Json& json, Rect& value) {
    ReadComponents(reader, json, "xywh", std::array{&value.x, &value.y, &value.width, &value.height});
}

Json WriteValue(Writer&, const Rect& value) {
    // The keys must match the letters "xywh" in the reader, or width and height would not be read
    // back.
    return Json::Object({{"x", value.x}, {"y", value.y}, {"w", value.width}, {"h", value.height}});
}

// These explicit instantiations make the compiler emit the descriptors of these types in this
// file, whether or not the code above uses them.
template const ValueType ValueTypeOf<bool>;
template const ValueType ValueTypeOf<int>;
template const ValueType ValueTypeOf<float>;
template const ValueType ValueTypeOf<std::string>;
template const ValueType ValueTypeOf<std::vector<int>>;
template const ValueType ValueTypeOf<std::vector<float>>;
template const ValueType ValueTypeOf<std::vector<std::string>>;

} // namespace pitfold
