/*
 * Checks that sprites come out of PNG and SVG files pixel for pixel. Test pictures are written on
 * the spot or given as SVG text, mounted under a sprite key, loaded, and rasterized at chosen
 * sizes.
 */
#include "engine/ui/Sprite.h"

#include "core/io/Files.h"
#include "engine/render/Bitmap.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

class SpriteTest : public EngineTest {};

/// The bytes of a PNG file of that size, in a pattern that shows any pixel out of place.
std::string PngBytes(int width, int height) {
    Bitmap picture(width, height);
    // The colours wrap at 256: the pixel (37, 2) gets red 259 - 256 = 3, green 22 and blue 39.
    // Neighbours always differ, so a shifted or swapped row or column shows.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.At(x, y) = {uint8_t(x * 7), uint8_t(y * 11), uint8_t(x + y), 255};
    const TempFolder folder;
    const Files::Path file = folder.Path() / "picture.png";
    picture.SavePng(file);
    // Read into memory while `folder` is still in scope, so the result does not depend on the
    // file.
    return Files::Read(file);
}

TEST_F(SpriteTest, AShippedPngHasTheSizeAndPixelsOfItsFileAndBrokenBytesFromElsewhereAreRefused) {
    const struct {
        // An odd size, a single pixel, and a row wider than 256.
        int width, height;
    } sizes[] = {{37, 21}, {1, 1}, {300, 2}};
    for (const auto& size : sizes) {
        const std::string bytes = PngBytes(size.width, size.height);
        const std::string key = fmt::format("sprites/probe_{}x{}", size.width, size.height);
        MountFiles({{key + ".png", bytes}});
        const std::shared_ptr<Sprite> sprite = Sprite::Load(key);
        ASSERT_EQ(sprite->Size(), Vec2(size.width, size.height)) << key;
        EXPECT_EQ(sprite->Rasterize({size.width, size.height}).Pixels, Bitmap::Decode(bytes).Pixels) << key;

        // Its header is whole, but its pictures are cut short.
        EXPECT_EQ(Sprite::Decode(bytes.substr(0, 40)), nullptr) << key;
    }
}

/// The lowest opacity along the picture's four edges.
int FaintestEdge(const Bitmap& picture) {
    // Starts at full opacity, so any fainter edge pixel lowers it. Corners are looked at twice,
    // which does no harm.
    int faintest = 255;
    for (int x = 0; x < picture.Width; ++x)
        faintest = std::min({faintest, int(picture.At(x, 0).a), int(picture.At(x, picture.Height - 1).a)});
    for (int y = 0; y < picture.Height; ++y)
        faintest = std::min({faintest, int(picture.At(0, y).a), int(picture.At(picture.Width - 1, y).a)});
    return faintest;
}

TEST_F(SpriteTest, AnSvgThatFillsItsAreaFillsEveryPixelAskedForWhateverTheirShape) {
    MountFiles({
        {"sprites/plain.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="270" height="480">
                                  <rect width="270" height="480" fill="#2f80ea"/></svg>)"},
        {"sprites/viewed.svg", R"(<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16' width='128' height='128'>
                                   <rect width='16' height='16' fill='#ffffff'/></svg>)"},
    });
    // At 1000/480 the width of 270 comes to 562.5, so 563 and 562 are its two roundings and
    // neither has the exact shape. 540 by 960 is exactly double, 27 by 49 is a row too tall, and
    // 97 by 96 stretches a square. A picture scaled evenly to fit would leave a partly covered
    // edge in the uneven ones.
    const struct {
        const char* key;
        Vec2Int pixels;
    } cases[] = {
        {"sprites/plain", {563, 1000}}, // the backdrop's size at a scale of 1000/480
        {"sprites/plain", {562, 1000}},
        {"sprites/plain", {540, 960}},
        {"sprites/plain", {27, 49}},
        {"sprites/viewed", {97, 96}},
    };
    for (const auto& [key, pixels] : cases) {
        const Bitmap picture = Sprite::Load(key)->Rasterize(pixels);
        EXPECT_EQ(Vec2Int(picture.Width, picture.Height), pixels) << key;
        EXPECT_EQ(FaintestEdge(picture), 255) << key << " at " << pixels.x << "x" << pixels.y;
    }
}

} // namespace
} // namespace pitfold
