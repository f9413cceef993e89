#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class Sprite;
class TextLabel;

/// A collected item as it is shown before it flies.
class UIHomeTreasureItemAnimation : public Component {
public:
    void Describe(Fields& fields) override;
    /// Pops the item up with its count, and then with the doubled count if `isDoubled`.
    Task<> Present(AssetRef<Sprite> icon, int amount, bool isDoubled);

    Ref<Node> fxObject;
    /// The part that flies.
    Ref<Node> container;
    Ref<Node> scaleContainer;

private:
    Ref<Image> iconImage;
    Ref<TextLabel> countText;
    Ref<TextLabel> countX2Text;
};

} // namespace pitfold
