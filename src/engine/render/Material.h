#pragma once

#include "engine/assets/AssetRef.h"

namespace pitfold {

class Texture;

/// In content: an object of numbers, colours and lists of numbers.
struct PropertyValues {
    std::map<std::string, std::vector<float>, std::less<>> ByName;
};
PITFOLD_DECLARE_VALUE(PropertyValues);

/// Values for a shader's uniforms, by name. Reading one that was never set gives zero.
class MaterialProperties {
public:
    bool HasProperty(std::string_view name) const { return _values.ByName.contains(name); }
    float GetFloat(std::string_view name) const { return GetVector(name).x; }
    Vec4 GetVector(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    std::span<const float> GetFloats(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, Vec4 value);
    void SetColor(std::string_view name, Color value) { SetVector(name, value.ToVec4()); }
    void SetFloats(std::string_view name, std::span<const float> values);
    const PropertyValues& Values() const { return _values; }

protected:
    PropertyValues _values;
};

enum class BlendMode { Opaque, Alpha, Additive };
ENUM_NAMES(BlendMode, Opaque, Alpha, Additive)

/// How a mesh is painted (docs/models.md). The colour of a point is its vertex colour times `Tint` times the texture.
class Material final : public Asset, public MaterialProperties {
public:
    static constexpr int OpaqueQueue = 2000;
    static constexpr int BlendedQueue = 3000;

    /// Lit, opaque and white: what a renderer without a material uses.
    static const std::shared_ptr<Material>& Default();

    void Describe(Fields& fields) override;
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

    bool IsKeywordEnabled(const std::string& keyword) const { return Keywords.contains(keyword); }
    void EnableKeyword(const std::string& keyword) { Keywords.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { Keywords.erase(keyword); }
    /// Lower is drawn first.
    int RenderQueue() const { return Queue.value_or(Blend == BlendMode::Opaque ? OpaqueQueue : BlendedQueue); }

    /// The key of a piece of GLSL that changes the surface; empty for none. Properties are its uniforms, and keywords
    /// are defined in it.
    std::string Shader;
    std::set<std::string> Keywords;

    Color Tint;
    /// Added after lighting.
    Color Emission = Color::Black();
    /// The strength of the highlight.
    float Gloss = 0.3f;
    bool Lit = true;
    /// Ground is lit evenly, and is cut away where a `GroundOpening` is.
    bool Ground = false;

    AssetRef<Texture> MainTexture;
    Vec2 Tiling{1, 1};
    Vec2 Offset;
    /// Lays the texture over the world's x and z, `Tiling` times in a unit, so that neighbouring pieces join up.
    bool WorldUv = false;

    BlendMode Blend = BlendMode::Opaque;
    bool TwoSided = false;
    /// Off: shows through whatever is in front.
    bool DepthTest = true;
    std::optional<int> Queue;
};

} // namespace pitfold
