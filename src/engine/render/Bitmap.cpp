/*
 * Decodes, saves, overlays and shrinks pictures held as bytes with straight alpha. Blending and
 * averaging go through premultiplied floats and back, so that a colour counts by its alpha. SDL
 * surfaces serve only within decoding and saving, and their owners free them on leaving, also when
 * an exception is thrown.
 */
#include "engine/render/Bitmap.h"

#include <SDL_image.h>

#include "engine/assets/Assets.h"

namespace pitfold {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Vec4 Premultiplied(Color32 pixel) {
    const Color color = pixel.ToColor();
    return {Vec3(color.ToVec4()) * color.a, color.a};
}

// Without alpha there is no colour to recover, and dividing by it would fail, so the result is
// transparent black.
Color32 Straight(Vec4 color) {
    if (color.a <= 0) return {0, 0, 0, 0};
    return Color32::From({color.r / color.a, color.g / color.a, color.b / color.a, color.a});
}

} // namespace

Color32 Color32::From(Color color) {
    // Adding a half rounds to the nearest byte, as the cast cuts off: 0.5 gives 128.
    const auto byte = [](float value) { return uint8_t(Math::Clamp01(value) * 255 + 0.5f); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

Bitmap::Bitmap(int width, int height, Color32 fill)
    : Width(std::max(0, width)), Height(std::max(0, height)), Pixels(size_t(Width) * Height, fill) {}

Bitmap Bitmap::Decode(std::string_view bytes) {
    // The 1 makes SDL_image close the stream. The stream reads `bytes` in place, so they need to
    // last only for this call.
    const Surface loaded(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1), SDL_FreeSurface);
    const Surface rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr,
                       SDL_FreeSurface);
    if (!rgba) throw AssetError(std::string("The image cannot be read: ") + SDL_GetError());
    Bitmap bitmap(rgba->w, rgba->h);
    // Rows are copied one at a time because a surface's pitch may be wider than its pixels.
    for (int y = 0; y < bitmap.Height; ++y)
        std::memcpy(&bitmap.At(0, y), static_cast<const char*>(rgba->pixels) + ptrdiff_t(y) * rgba->pitch,
                    bitmap.Width * sizeof(Color32));
    return bitmap;
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
    // The surface borrows `Pixels`, and freeing it leaves them alone. SDL takes a mutable pointer,
    // hence the cast.
    const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(Pixels.data()), Width, Height, 32,
                                                             Width * int(sizeof(Color32)), SDL_PIXELFORMAT_RGBA32),
                          SDL_FreeSurface);
    if (!surface || IMG_SavePNG(surface.get(), file.c_str()) != 0)
        throw std::runtime_error(fmt::format("Cannot write {}: {}", file.string(), SDL_GetError()));
}

void Bitmap::Blend(const Bitmap& source, int x, int y) {
    // The bounds cut the source to the overlap: 8 columns laid at x = 6 on a width of 10 use
    // columns 0 to 3, and at x = -3 they start from 3.
    for (int row = std::max(0, -y); row < std::min(source.Height, Height - y); ++row) {
        for (int column = std::max(0, -x); column < std::min(source.Width, Width - x); ++column) {
            const Vec4 over = Premultiplied(source.At(column, row));
            Color32& under = At(x + column, y + row);
            under = Straight(over + Premultiplied(under) * (1 - over.a));
        }
    }
}

Bitmap Bitmap::Shrunk(int factor) const {
    factor = std::max(1, factor);
    Bitmap result(Width / factor, Height / factor);
    for (int y = 0; y < result.Height; ++y) {
        for (int x = 0; x < result.Width; ++x) {
            Vec4 sum;
            // One counter walks the block row by row. With a factor of 2, one opaque red pixel
            // among three clear ones gives full red with alpha 64, not a darkened red.
            for (int i = 0; i < factor * factor; ++i)
                sum += Premultiplied(At(x * factor + i % factor, y * factor + i / factor));
            result.At(x, y) = Straight(sum / float(factor * factor));
        }
    }
    return result;
}

} // namespace pitfold
