#include "engine/assets/AssetRef.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

namespace pitfold {

/// Scrolls the texture of the raw image on its node. All copies share one position, so that one loading screen goes on
/// where the last left off.
class LoadingRawImageUV final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("_direction", _direction);
        fields("_speed", _speed);
        fields("_rawImage", _rawImage);
        fields("_texture", _texture);
    }

private:
    void Start() override {
        if (_texture) _rawImage->Source = _texture.Shared();
    }

    void Update() override {
        const Vec2 position = glm::fract(_rect.Min() + _direction * _speed * Time::Delta());
        _rect.x = position.x;
        _rect.y = position.y;
        _rawImage->Uv = _rect;
    }

    static inline Rect _rect{0, 0, 2.1f, 2.1f};

    Vec2 _direction;
    float _speed = 0;
    Ref<RawImage> _rawImage;
    AssetRef<Texture> _texture;
};
REGISTER_TYPE(LoadingRawImageUV);

} // namespace pitfold
