#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class Sprite;
class TextLabel;

/// One thing that a level has won, with its amount.
class UILevelCompleteRewardSlot final : public Component {
public:
    void Describe(Fields& fields) override;
    void Populate(AssetRef<Sprite> icon, std::string quantity, bool isSpecialItem = false);

private:
    Ref<Image> _iconImage;
    Ref<TextLabel> _quantity;
};

} // namespace pitfold
