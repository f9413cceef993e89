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
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.At(x, y) = {uint8_t(x * 7), uint8_t(y * 11), uint8_t(x + y), 255};
    const TempFolder folder;
    const Files::Path file = folder.Path() / "picture.png";
    picture.SavePng(file);
    return Files::Read(file);
}

TEST_F(SpriteTest, AShippedPngHasTheSizeAndPixelsOfItsFileAndBrokenBytesFromElsewhereAreRefused) {
    const struct {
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

} // namespace
} // namespace pitfold
