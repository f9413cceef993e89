/*
 * Draws a sprite as a textured quad. The picture is rasterized once for a sprite's serial and
 * shared by the renderers that show it, while size, place and rotation come from the matrix of
 * each draw. `DefaultMaterial` compares serials whenever it is asked, so a changed sprite needs no
 * notice.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace pitfold {

/// A sprite as a texture, with a material for each way of drawing it.
struct SpriteQuad {
    uint64_t Serial = 0;
    Material InScene;
    Material OnTop;
};

namespace {

constexpr float TextureSide = 256;

std::shared_ptr<SpriteQuad> QuadFor(const Sprite& sprite) {
    static std::map<uint64_t, std::weak_ptr<SpriteQuad>> shared;
    // The map holds weak references, so a texture goes when its last renderer lets go of it.
    // Sweeping the expired ones first leaves live entries for the search below.
    std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
    if (const auto found = shared.find(sprite.Serial()); found != shared.end()) return found->second.lock();

    // The longer side becomes 256 pixels and the other keeps its proportion: 100 by 50 gives 256
    // by 128. The 1 guards against dividing by zero, and the clamp below keeps a very thin sprite
    // at least a pixel wide.
    const Vec2 pixels = sprite.Size() * TextureSide / std::max({sprite.Size().x, sprite.Size().y, 1.0f});
    auto quad = std::make_shared<SpriteQuad>(sprite.Serial());
    quad->InScene.Lit = false;
    quad->InScene.TwoSided = true;
    quad->InScene.Blend = BlendMode::Alpha;
    quad->InScene.MainTexture =
        std::make_shared<Texture>(sprite.Rasterize(glm::max(Vec2Int(pixels), 1)), Texture::Options{.Mipmaps = true});
    // Copied once the texture is set, so that both materials draw the same one.
    quad->OnTop = quad->InScene;
    quad->OnTop.DepthTest = false;
    quad->OnTop.Queue = Material::BlendedQueue + 1;
    shared[sprite.Serial()] = quad;
    return quad;
}

} // namespace

REGISTER_TYPE(SpriteRenderer);

SpriteRenderer::SpriteRenderer() {
    CastShadows = false;
}

void SpriteRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("sprite", _sprite);
    fields("size", _size);
    fields("billboard", Billboard);
    fields("onTop", OnTop);
}

void SpriteRenderer::SetSize(Vec2 size) {
    _size = size;
    BoundsChanged();
}

Bounds SpriteRenderer::LocalBounds() const {
    return Bounds::FromSize({}, {_size, 0});
}

const Mesh* SpriteRenderer::MeshFor(const Camera&) {
    static const std::shared_ptr<Mesh> quad = Mesh::Load("shapes/quad")->Copy();
    return _sprite.Get() ? quad.get() : nullptr;
}

Mat4 SpriteRenderer::DrawMatrix(const Camera& camera) const {
    const Ref<Node> node = GetNode();
    // A billboard borrows the camera's rotation but keeps the node's own position and scale.
    return Math::Compose(node->Position(), (Billboard ? camera.GetNode() : node)->Rotation(),
                         node->WorldScale() * Vec3(_size, 1));
}

Material& SpriteRenderer::DefaultMaterial() const {
    const Sprite* sprite = _sprite.Get();
    if (!sprite) return Renderer::DefaultMaterial();
    if (!_quad || _quad->Serial != sprite->Serial()) _quad = QuadFor(*sprite);
    return OnTop ? _quad->OnTop : _quad->InScene;
}

} // namespace pitfold
