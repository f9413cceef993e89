/*
 * Draws a shaft one unit in radius and depth, stretched to the opening's size in the world, and
 * keeps the one opening that `Current` hands out. `OnEnable` puts the newest instance in
 * `current`, replacing the one before it. `WorldRadius` and `WorldDepth` feed both the bounds and
 * the matrix, so the two follow the node's scale together.
 */
#include "engine/render/GroundOpening.h"

#include "engine/render/model/Model.h"

namespace pitfold {
namespace {

Ref<GroundOpening> current;

/// One unit in radius and in depth, seen from inside. It is a shade wider than the cut, so that no gap shows.
constexpr const char* ShaftModel = R"({"sides": 40, "lathe": [
    [1.01, 0, "#fff"], [1.01, -0.12, "#888"], [1.01, -0.3, "#333"], [1.01, -0.6, "#000"], [1.01, -1], [0, -1]]})";

} // namespace

REGISTER_TYPE(GroundOpening);

GroundOpening::GroundOpening() {
    Tint = Color::Hex(0x1a3390);
    CastShadows = false;
}

void GroundOpening::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("radius", Radius);
    fields("depth", Depth);
}

Ref<GroundOpening> GroundOpening::Current() {
    // `current` is not cleared on disabling, so its state is tested at each call.
    return current && current->IsActiveAndEnabled() ? current : nullptr;
}

void GroundOpening::OnEnable() {
    Renderer::OnEnable();
    current = this;
}

float GroundOpening::WorldRadius() const {
    // A mirrored node still gives a positive radius: 0.5 at a scale of -2 is 1.
    return Radius * std::abs(GetNode()->WorldScale().x);
}

Bounds GroundOpening::LocalBounds() const {
    return Bounds::FromMinMax({-Radius, -Radius * Depth, -Radius}, {Radius, 0, Radius});
}

Bounds GroundOpening::WorldBounds() const {
    const float radius = WorldRadius();
    // The middle lies half the depth down: 1.25 below the node for a depth of 2.5.
    return {GetNode()->Position() - Math::Up * WorldDepth() / 2.0f, {radius, WorldDepth() / 2, radius}};
}

const Mesh* GroundOpening::MeshFor(const Camera&) {
    static const Mesh shaft(BuildModel(Json::Parse(ShaftModel), MeshDetail::Normal, "shaft"));
    return &shaft;
}

Mat4 GroundOpening::DrawMatrix(const Camera&) const {
    // The rotation is the identity, so the shaft goes straight down however the node is turned.
    return Math::Compose(GetNode()->Position(), {1, 0, 0, 0}, {WorldRadius(), WorldDepth(), WorldRadius()});
}

Material& GroundOpening::DefaultMaterial() const {
    static Material material = FromJson<Material>(Json::Parse(R"({"lit": false})"));
    return material;
}

} // namespace pitfold
