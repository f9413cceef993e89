#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class Sprite;

/// The icon on a compass arrow, which stays upright as the arrow turns.
class UICompassIndicator final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetIcon(AssetRef<Sprite> sprite);

private:
    void LateUpdate() override;

    Ref<Image> _iconImage;
};

} // namespace pitfold
