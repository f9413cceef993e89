/*
 * Paints a sprite or a plain rectangle into the node's rect. Paint turns a partial fill into clip
 * regions, and PaintArea then draws the full area under each, choosing between stretched, tiled,
 * sliced and fitted. The drawing code therefore knows nothing of the fill, and a growing fill
 * uncovers the picture without squeezing it.
 */
#include "engine/ui/Image.h"

#include "engine/ui/draw/Painter.h"

namespace pitfold {

REGISTER_TYPE(Image);

namespace {

constexpr Rect WholeSprite{0, 0, 1, 1};

/// The wedge between two turns from the top, at most half a turn apart.
ClipRegion Wedge(Vec2 center, float fromTurn, float toTurn, bool clockwise) {
    // The way the rim moves at that turn: clockwise, it points right at the top and down a quarter
    // turn later.
    const auto tangent = [clockwise](float turn) {
        const float angle = turn * 2 * Math::Pi;
        return Vec2(std::cos(angle) * (clockwise ? 1.0f : -1.0f), -std::sin(angle));
    };
    ClipRegion wedge;
    wedge.AddSide(center, tangent(fromTurn));
    wedge.AddSide(center, -tangent(toTurn));
    return wedge;
}

ClipRegion FilledPart(const Rect& area, FillDirection direction, float amount) {
    // In the order of the first four FillDirection values, which index it; Paint handles the
    // turning ones separately.
    const std::array<Vec2, 4> growths{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    const Vec2 growth = growths.at(size_t(direction));
    ClipRegion part;
    // The normal points to the side that is kept. Growing right at 0.25 in a rect from 0 to 100,
    // the cut is at 25 and what lies left of it stays.
    part.AddSide(area.Center() + growth * area.Size() * (amount - 0.5f), -growth);
    return part;
}

} // namespace

void Image::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("sprite", _sprite);
    fields("type", Type);
    fields("fill", FillAmount);
    fields("direction", Direction);
    fields("sliceScale", SliceScale);
}

void Image::SetSprite(AssetRef<Sprite> sprite) {
    // Must look at the outgoing sprite before it is replaced.
    _hadSprite |= bool(_sprite);
    _sprite = std::move(sprite);
}

void Image::SetNativeSize() {
    if (const Sprite* sprite = _sprite.Get()) GetRect()->SetSize(sprite->Size());
}

std::string Image::Problem() {
    return _sprite && !_sprite.Get() ? "missing sprite \"" + _sprite.Key() + "\"" : "";
}

void Image::Paint(Painter& painter) {
    const Rect area = GetRect()->LocalRect();
    if (area.width <= 0 || area.height <= 0 || FillAmount <= 0) return;
    if (FillAmount >= 1) return PaintArea(painter, area);

    const bool clockwise = Direction == FillDirection::Clockwise;
    if (!clockwise && Direction != FillDirection::CounterClockwise) {
        painter.LocalClip = FilledPart(area, Direction, FillAmount);
        return PaintArea(painter, area);
    }
    // Two sides can bound at most half a turn, so a larger fill takes two passes: 0.75 is painted
    // as 0 to 0.5 and then 0.5 to 0.75.
    for (float from = 0; from < FillAmount; from += 0.5f) {
        painter.LocalClip = Wedge(area.Center(), from, std::min(from + 0.5f, FillAmount), clockwise);
        PaintArea(painter, area);
    }
}

void Image::PaintArea(Painter& painter, const Rect& area) const {
    const Sprite* sprite = _sprite.Get();
    if (!sprite) {
        // A sprite that is named but cannot be found draws nothing here, and Problem reports it.
        if (!_sprite && !_hadSprite) painter.DrawSolid(area, Tint);
    } else if (Type == ImageType::Stretched) {
        const Vec2 ratio = area.Size() / sprite->Size();
        painter.DrawSprite(*sprite, std::min(ratio.x, ratio.y), area, WholeSprite, Tint);
    } else if (Type == ImageType::Tiled) {
        PaintTiled(painter, *sprite, area);
    } else if (sprite->Border() != Edges()) {
        PaintSliced(painter, *sprite, area);
    } else {
        painter.DrawSpriteFitted(*sprite, area, Tint);
    }
}

void Image::PaintSliced(Painter& painter, const Sprite& sprite, const Rect& area) const {
    const Edges& border = sprite.Border();
    // In a rect too small for them, the corners shrink on both axes alike, and so stay round.
    const Vec2 room = area.Size() / glm::max(border.Total(), Vec2(1));
    // Borders of 40 in total across a rect 20 wide give 0.5, so the corners just meet and the
    // middle column has no width.
    const float scale = std::min({SliceScale, room.x, room.y});
    const Vec2 low(border.Left, border.Bottom);
    const Vec2 high(border.Right, border.Top);
    const std::array<Vec2, 4> places{area.Min(), area.Min() + low * scale, area.Max() - high * scale, area.Max()};
    // The same cuts as fractions of the sprite, without the scale, so a shrunken corner still
    // shows its whole border.
    const std::array<Vec2, 4> uvs{Vec2(0), low / sprite.Size(), 1.0f - high / sprite.Size(), Vec2(1)};
    const auto cell = [](const std::array<Vec2, 4>& cuts, int x, int y) {
        return Rect::FromMinMax({cuts[x].x, cuts[y].y}, {cuts[x + 1].x, cuts[y + 1].y});
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            painter.DrawSprite(sprite, scale, cell(places, x, y), cell(uvs, x, y), Tint);
}

void Image::PaintTiled(Painter& painter, const Sprite& sprite, const Rect& area) const {
    constexpr float MaxTilesAcross = 64;
    // Tiles grow where needed so that no more than 64 fit along either axis, which bounds the
    // number of draws.
    const Vec2 tile = glm::max(sprite.Size() * SliceScale, area.Size() / MaxTilesAcross);
    const Vec2 count = area.Size() / tile;
    for (int y = 0; float(y) < count.y; ++y) {
        for (int x = 0; float(x) < count.x; ++x) {
            // The last tile is cut, not squeezed: 250 units of 100-unit tiles count 2.5, so the
            // third is 50 wide and shows the left half of the sprite.
            const Vec2 part = glm::min(count - Vec2(x, y), Vec2(1));
            const Vec2 corner = area.Min() + Vec2(x, y) * tile;
            painter.DrawSprite(sprite, SliceScale, Rect::FromMinMax(corner, corner + tile * part),
                               {0, 0, part.x, part.y}, Tint);
        }
    }
}

} // namespace pitfold
