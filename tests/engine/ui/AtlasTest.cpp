#include "engine/ui/draw/Atlas.h"

#include "engine/render/Batch.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

/// One colour all over, one pixel for each unit at scale 1.
class Plain final : public Sprite {
public:
    Plain(Vec2 size, Color32 color) : Sprite(size), _color(color) {}
    Bitmap Rasterize(Vec2Int pixels) const override { return Bitmap(pixels.x, pixels.y, _color); }

private:
    Color32 _color;
};

std::function<void(Batch&)> paintOverlay;
const DrawHook overlayHook(DrawPass::Overlay, [](Batch& batch) {
    if (paintOverlay) paintOverlay(batch);
});

/// As drawn, since the pages keep their pixels only on the GPU.
Color32 ColorAtMiddle(const Atlas::Region& region) {
    const Vec2 middle = region.Uv.Center();
    paintOverlay = [&](Batch& batch) {
        const BatchVertex quad[] = {{{0, 0}, middle}, {{0, 10}, middle}, {{10, 10}, middle}, {{10, 0}, middle}};
        batch.AddQuads(region.Page, quad);
    };
    const Bitmap picture = Display::Capture();
    paintOverlay = nullptr;
    return picture.At(5, picture.Height - 5);
}

class AtlasTest : public EngineTest {};

TEST_F(AtlasTest, ATallPictureHasATextureOfItsOwnAndLeavesThePagesToTheRest) {
    const Color32 red{255, 0, 0, 255};
    const Color32 green{0, 255, 0, 255};
    const Color32 blue{0, 0, 255, 255};
    const Plain small(Vec2(40, 30), red);
    const Plain tall(Vec2(500, 900), green);
    // Too tall for the first shelf, so it starts another.
    const Plain later(Vec2(60, 60), blue);

    const Atlas::Region first = Atlas::Of(small, 1);
    const Atlas::Region own = Atlas::Of(tall, 1);
    const Atlas::Region next = Atlas::Of(later, 1);

    EXPECT_EQ(next.Page, first.Page);
    ASSERT_NE(own.Page, first.Page);
    // Its edge is repeated once all round, as on a page.
    EXPECT_EQ(own.Page->Width(), 502);
    EXPECT_EQ(own.Page->Height(), 902);
    EXPECT_NEAR(own.Uv.Size().x * 502, 500, 0.01f);
    EXPECT_NEAR(own.Uv.Size().y * 902, -900, 0.01f);

    EXPECT_EQ(ColorAtMiddle(first), red);
    EXPECT_EQ(ColorAtMiddle(own), green);
    EXPECT_EQ(ColorAtMiddle(next), blue);
}

} // namespace
} // namespace pitfold
