/*
 * Stores shader values by name as plain lists of floats, and describes a material's fields for
 * content. The setters end in `SetFloats` and the getters read through `GetFloats`, so the kind of
 * a value is not kept. A colour is four floats like any vector, and one read from a string is
 * written back as four numbers.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace pitfold {

REGISTER_TYPE(Material);

Vec4 MaterialProperties::GetVector(std::string_view name) const {
    Vec4 vector;
    const std::span<const float> values = GetFloats(name);
    // Only the first four values count; longer lists are read with `GetFloats`.
    for (int i = 0; i < std::min(4, int(values.size())); ++i)
        vector[i] = values[i];
    return vector;
}

std::span<const float> MaterialProperties::GetFloats(std::string_view name) const {
    const auto found = _values.ByName.find(name);
    // The span looks into the stored list, so setting the same name again may leave it dangling.
    return found != _values.ByName.end() ? found->second : std::span<const float>();
}

Color MaterialProperties::GetColor(std::string_view name) const {
    const Vec4 vector = GetVector(name);
    return {vector.x, vector.y, vector.z, vector.w};
}

void MaterialProperties::SetFloat(std::string_view name, float value) {
    SetFloats(name, {&value, 1});
}

void MaterialProperties::SetVector(std::string_view name, Vec4 value) {
    SetFloats(name, std::array{value.x, value.y, value.z, value.w});
}

void MaterialProperties::SetFloats(std::string_view name, std::span<const float> values) {
    // Replaces the whole list, length included: a float set over a colour leaves one value.
    _values.ByName[std::string(name)].assign(values.begin(), values.end());
}

void ReadValue(Reader& reader, const Json& json, PropertyValues& value) {
    if (!json.IsObject()) reader.FailKind(json, "an object");
    for (const auto& [name, property] : json.Members()) {
        // Names already in `value` that the JSON does not mention stay as they are.
        std::vector<float>& numbers = value.ByName[name];
        if (property.IsString()) {
            const Color color = FromJson<Color>(property, reader.Settings);
            numbers = {color.r, color.g, color.b, color.a};
        } else {
            // A bare number is wrapped in a list first, so 0.5 is read as [0.5].
            numbers =
                FromJson<std::vector<float>>(property.IsArray() ? property : Json::Array({property}), reader.Settings);
        }
    }
}

Json WriteValue(Writer&, const PropertyValues& value) {
    Json json = Json::Object();
    for (const auto& [name, numbers] : value.ByName)
        json.Set(name, ToJson(numbers));
    return json;
}

const std::shared_ptr<Material>& Material::Default() {
    // Callers share this one object, so a change to it shows wherever it is used; change a `Copy`
    // instead.
    static const auto material = std::make_shared<Material>();
    return material;
}

void Material::Describe(Fields& fields) {
    fields("shader", Shader);
    fields("keywords", Keywords);
    fields("properties", _values);
    fields("tint", Tint);
    fields("emission", Emission);
    fields("gloss", Gloss);
    fields("lit", Lit);
    fields("ground", Ground);
    fields("texture", MainTexture);
    fields("tiling", Tiling);
    fields("offset", Offset);
    fields("worldUv", WorldUv);
    fields("blend", Blend);
    fields("twoSided", TwoSided);
    fields("depthTest", DepthTest);
    fields("queue", Queue);
}

} // namespace pitfold
