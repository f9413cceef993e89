#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace pitfold {

/// `Auto` slices a sprite that has a border, and fits any other inside the rect, keeping its shape.
enum class ImageType { Auto, Stretched, Tiled };
ENUM_NAMES(ImageType, Auto, Stretched, Tiled)

/// Which way an image grows with its `FillAmount`. The turning ones start at the top.
enum class FillDirection { Right, Left, Up, Down, Clockwise, CounterClockwise };
ENUM_NAMES(FillDirection, Right, Left, Up, Down, Clockwise, CounterClockwise)

/// A sprite, or with none a plain rectangle of its tint.
class Image : public Graphic {
public:
    void Describe(Fields& fields) override;

    const AssetRef<Sprite>& GetSprite() const { return _sprite; }
    /// An image that has had a sprite draws nothing when it is given none.
    void SetSprite(AssetRef<Sprite> sprite);
    void SetNativeSize();

    ImageType Type = ImageType::Auto;
    /// From 0 to 1; "fill" in content.
    float FillAmount = 1;
    FillDirection Direction = FillDirection::Right;
    /// Scales a nine-slice border, or a tile.
    float SliceScale = 1;

    void Paint(Painter& painter) override;
    std::string Problem() override;

private:
    void PaintSliced(Painter& painter, const Sprite& sprite, const Rect& area) const;
    void PaintTiled(Painter& painter, const Sprite& sprite, const Rect& area) const;
    void PaintArea(Painter& painter, const Rect& area) const;

    AssetRef<Sprite> _sprite;
    bool _hadSprite = false;
};

} // namespace pitfold
