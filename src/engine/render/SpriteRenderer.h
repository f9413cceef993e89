#pragma once

#include "engine/render/Renderer.h"

namespace pitfold {

class Sprite;

/// A picture in the world, centred on its node in the xy plane and seen from -z. `Tint` colours and fades it.
class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer();
    void Describe(Fields& fields) override;

    const AssetRef<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(AssetRef<Sprite> sprite) { _sprite = std::move(sprite); }
    /// In the node's units.
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size);

    Bounds LocalBounds() const override;
    const Mesh* MeshFor(const Camera& camera) override;
    Mat4 DrawMatrix(const Camera& camera) const override;

    /// Faces the camera, however the node is turned.
    bool Billboard = false;
    /// Shows through whatever is in front.
    bool OnTop = false;

private:
    Material& DefaultMaterial() const override;

    AssetRef<Sprite> _sprite;
    Vec2 _size{1, 1};
    /// Shared with the other renderers of this sprite.
    mutable std::shared_ptr<struct SpriteQuad> _quad;
};

} // namespace pitfold
