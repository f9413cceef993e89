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

/// Counts how often it is drawn.
class Counted final : public Sprite {
public:
    explicit Counted(Vec2 size) : Sprite(size) {}
    Bitmap Rasterize(Vec2Int pixels) const override {
        ++Rasterized;
        return Bitmap(pixels.x, pixels.y, Color32{255, 255, 255, 255});
    }
    mutable int Rasterized = 0;
};

class AtlasTest : public EngineTest {};

TEST_F(AtlasTest, AChangeOfSceneKeepsWhatAHomeWithEveryEventShowsAndStartsAfreshOnlyWhenTooMuchHasPiledUp) {
    // Each takes a texture of its own of nearly half a page, once its edge is repeated.
    const Vec2 large(1000, 998);
    std::vector<std::unique_ptr<Counted>> shown;
    const auto showAll = [&] {
        for (const auto& sprite : shown)
            Atlas::Of(*sprite, 1);
    };
    // Nearly three pages' worth, which a change of scene keeps, and then over four, which it does not.
    const struct {
        int added, rasterized;
    } rounds[] = {{6, 1}, {3, 2}};
    for (const auto& round : rounds) {
        for (int count = 0; count < round.added; ++count)
            shown.push_back(std::make_unique<Counted>(large));
        showAll();
        Atlas::TrimBetweenScenes();
        showAll();
        for (const auto& sprite : shown)
            EXPECT_EQ(sprite->Rasterized, round.rasterized);
    }
}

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

TEST_F(AtlasTest, WhatSpillsOverTheFirstPageGoesOnAQuarterOfOneAndThenOnTheRestOfOneAndShowsItsPicturesAsWell) {
    const Color32 red{255, 0, 0, 255};
    const Color32 blue{0, 0, 255, 255};
    // Two to a shelf, of 304 rows and then 104 once the edges are repeated: the first page's 1,024 rows but 8.
    std::vector<std::unique_ptr<Plain>> filling;
    for (const float height : {300, 300, 300, 300, 300, 300, 100, 100})
        filling.push_back(std::make_unique<Plain>(Vec2(1000, height), red));
    const Plain spilt(Vec2(40, 30), blue);
    const Plain more(Vec2(1000, 300), blue);

    const Atlas::Region first = Atlas::Of(*filling[0], 1);
    for (const auto& sprite : filling)
        EXPECT_EQ(Atlas::Of(*sprite, 1).Page, first.Page);
    const Atlas::Region second = Atlas::Of(spilt, 1);
    const Atlas::Region third = Atlas::Of(more, 1);

    ASSERT_NE(second.Page, first.Page);
    EXPECT_EQ(first.Page->Height(), 1024);
    EXPECT_EQ(second.Page->Height(), 256);
    EXPECT_NEAR(second.Uv.Size().y * 256, -30, 0.01f);
    // Too tall for what is left of the second page: the third is the rest of a whole one.
    ASSERT_NE(third.Page, second.Page);
    EXPECT_EQ(third.Page->Height(), 768);
    EXPECT_EQ(Atlas::HeldNow().Pages, 3);
    EXPECT_EQ(Atlas::HeldNow().Bytes, size_t(2048) * (1024 + 256 + 768) * 4);

    EXPECT_EQ(ColorAtMiddle(first), red);
    EXPECT_EQ(ColorAtMiddle(second), blue);
    EXPECT_EQ(ColorAtMiddle(third), blue);
}

TEST_F(AtlasTest, ATallPictureThatAWholeSceneDidNotDrawIsLetGoAtTheNextChangeOfSceneAndTheRestStay) {
    const Counted tall(Vec2(500, 900));
    const Counted small(Vec2(40, 30));
    Atlas::Of(tall, 1);
    Atlas::Of(small, 1);
    Atlas::TrimBetweenScenes();
    // This scene draws only the small one.
    Atlas::Of(small, 1);
    Atlas::TrimBetweenScenes();
    Atlas::Of(tall, 1);
    Atlas::Of(small, 1);

    EXPECT_EQ(tall.Rasterized, 2);
    EXPECT_EQ(small.Rasterized, 1);
}

TEST_F(AtlasTest, PicturesGoToTheGpuAsTheyArePackedAndAreDrawnAfterAResizeAndPackedAnewInANewContext) {
    const Color32 red{255, 0, 0, 255};
    const Color32 blue{0, 0, 255, 255};
    const Plain small(Vec2(40, 30), red);
    // Tall enough for a texture of its own.
    const Plain tall(Vec2(500, 900), blue);
    const auto bothDrawn = [&] {
        EXPECT_EQ(ColorAtMiddle(Atlas::Of(small, 1)), red);
        EXPECT_EQ(ColorAtMiddle(Atlas::Of(tall, 1)), blue);
    };
    Display::DrawFrame();
    const size_t before = Texture::CpuBytes().Now;
    Atlas::Of(small, 1);
    Atlas::Of(tall, 1);
    // Nothing of them waits in main memory for the first drawing.
    EXPECT_EQ(Texture::CpuBytes().Now, before);
    EXPECT_EQ(Atlas::HeldNow().Pages, 1);
    EXPECT_EQ(Atlas::HeldNow().OwnTextures, 1);
    bothDrawn();

    // A larger window keeps them; a new context has lost them, and they are packed again.
    Display::SetSize({300, 260});
    bothDrawn();
    CloseDisplay();
    Display::DrawFrame();
    bothDrawn();
    EXPECT_EQ(Texture::CpuBytes().Now, before);
}

} // namespace
} // namespace pitfold
