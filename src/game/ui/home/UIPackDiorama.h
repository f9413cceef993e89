#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class Image;
class Slider;
class Sprite;
class TextLabel;

/// The home page's picture of the pack being played: its name, how far the player is, and a round piece of ground on
/// which the hole helps itself to the pack's items.
class UIPackDiorama : public Component {
public:
    void Describe(Fields& fields) override;

private:
    /// The packs take these in turn.
    struct Palette {
        Color Ground;
        Color Side;

        void Describe(Fields& fields);
    };

    /// A place on the ground, in degrees and in fractions of its radius.
    struct Item {
        Ref<Image> View;
        float Angle = 0;
        float Distance = 0;
        float Scale = 1;
    };

    void OnEnable() override;
    void Update() override;
    void Dress(int packIndex);
    Item CreateItem(size_t spriteIndex, float angle, float distance, float scale);
    void Place(const Item& item, float lift = 0) const;
    Routine Feed();
    Routine Swallow(size_t ringIndex);

    Ref<TextLabel> _packName;
    Ref<Slider> _packProgress;
    Ref<TextLabel> _packProgressText;
    Ref<Image> _ground;
    Ref<Image> _groundSide;
    Ref<Image> _packIcon;
    Ref<Node> _hole;
    Ref<Node> _items;
    Prefab<Image> _itemTemplate;
    std::vector<Palette> _palettes;
    /// Half the ground's width and height.
    Vec2 _radius;

    std::vector<AssetRef<Sprite>> _sprites;
    std::vector<Item> _ring;
};

} // namespace pitfold
