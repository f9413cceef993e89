#include "engine/render/Texture.h"

#include "engine/render/gl/GpuResources.h"

namespace pitfold {

Texture::Texture(Bitmap pixels) : Texture(std::move(pixels), Options()) {}
Texture::Texture(Bitmap pixels, Options options) : _pixels(std::move(pixels)), _options(options) {}
Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::Load(const std::string& key) {
    return std::make_shared<Texture>(Bitmap::Decode(Assets::ReadBytes(key)), Options{.Repeat = true, .Mipmaps = true});
}

void Texture::Write(int x, int y, const Bitmap& patch) {
    const int top = std::max(0, y);
    const int bottom = std::min(Height(), y + patch.Height);
    for (int row = top; row < bottom; ++row)
        for (int column = std::max(0, x); column < std::min(Width(), x + patch.Width); ++column)
            _pixels.At(column, row) = patch.At(column - x, row - y);
    if (top >= bottom) return;
    _staleTop = _staleTop < _staleBottom ? std::min(_staleTop, top) : top;
    _staleBottom = std::max(_staleBottom, bottom);
}

} // namespace pitfold
