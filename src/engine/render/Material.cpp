#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace pitfold {

REGISTER_TYPE(Material);

Vec4 MaterialProperties::GetVector(std::string_view name) const {
    Vec4 vector;
    if (const auto found = _values.find(name); found != _values.end())
        for (int i = 0; i < std::min(4, int(found->second.size())); ++i) vector[i] = found->second[i];
    return vector;
}

Color MaterialProperties::GetColor(std::string_view name) const {
    const Vec4 vector = GetVector(name);
    return {vector.x, vector.y, vector.z, vector.w};
}

void MaterialProperties::SetFloat(std::string_view name, float value) { SetFloats(name, {&value, 1}); }

void MaterialProperties::SetVector(std::string_view name, Vec4 value) {
    SetFloats(name, std::array{value.x, value.y, value.z, value.w});
}

void MaterialProperties::SetFloats(std::string_view name, std::span<const float> values) {
    _values[std::string(name)].assign(values.begin(), values.end());
}

void ReadValue(Reader& reader, const Json& json, MaterialProperties& value) {
    if (!json.IsObject()) reader.FailKind(json, "an object");
    for (const auto& [name, property] : json.Members()) {
        if (property.IsString())
            value.SetColor(name, FromJson<Color>(property, reader.Settings));
        else if (property.IsArray())
            value.SetFloats(name, FromJson<std::vector<float>>(property, reader.Settings));
        else
            value.SetFloat(name, FromJson<float>(property, reader.Settings));
    }
}

Json WriteValue(Writer&, const MaterialProperties& value) {
    Json json = Json::Object();
    for (const auto& [name, numbers] : value.AllProperties()) json.Set(name, ToJson(numbers));
    return json;
}

const std::shared_ptr<Material>& Material::Default() {
    static const auto material = std::make_shared<Material>();
    return material;
}

void Material::Describe(Fields& fields) {
    fields("shader", Shader);
    fields("keywords", Keywords);
    fields("properties", static_cast<MaterialProperties&>(*this));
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
