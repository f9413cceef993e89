/*
 * Holds an image's pixels in main memory and records what the GPU has yet to receive. While the
 * pixels are here, `Write` changes them in place and widens a range of stale rows; once they are
 * gone, it queues clipped patches instead. Each write takes a new revision, and one tally of bytes
 * is shared by all textures.
 */
#include "engine/render/Texture.h"

#include "engine/render/Revision.h"
#include "engine/render/gl/GpuResources.h"

namespace pitfold {
namespace {

Texture::HeldBytes cpuBytes;

size_t BytesOf(const Bitmap& bitmap) {
    // Capacity rather than size, since that is what the vector has allocated.
    return bitmap.Pixels.capacity() * sizeof(Color32);
}

} // namespace

Texture::Texture(Bitmap pixels) : Texture(std::move(pixels), Options()) {}
Texture::Texture(Bitmap pixels, Options options)
    : _pixels(std::move(pixels)),
      _options(options),
      _width(_pixels.Width),
      _height(_pixels.Height),
      _revision(NextRevision()) {
    Recount();
}
Texture::Texture(int width, int height, Options options)
    : _options(options), _width(width), _height(height), _revision(NextRevision()) {
    // Whatever the caller asked for: with no pixels here to change, `Write` must queue patches.
    _options.KeepPixels = false;
}
Texture::~Texture() {
    cpuBytes.Now -= _cpuBytes;
}

Texture::HeldBytes Texture::CpuBytes() {
    return cpuBytes;
}

void Texture::Recount() const {
    size_t bytes = BytesOf(_pixels);
    for (const Patch& patch : _patches)
        bytes += BytesOf(patch.pixels);
    // Takes out this texture's last share before adding the new one, so repeated calls do not
    // count it twice: a total of 1000 with a share falling from 400 to 100 becomes 700.
    cpuBytes.Now = cpuBytes.Now - _cpuBytes + bytes;
    cpuBytes.Most = std::max(cpuBytes.Most, cpuBytes.Now);
    _cpuBytes = bytes;
}

std::shared_ptr<Texture> Texture::Load(const std::string& key) {
    return std::make_shared<Texture>(Bitmap::Decode(Assets::ReadBytes(key)), Options{.Repeat = true, .Mipmaps = true});
}

void Texture::MarkDrawn() const {
    _revision = NextRevision();
}

void Texture::Write(int x, int y, const Bitmap& patch) {
    _revision = NextRevision();
    const int top = std::max(0, y);
    const int bottom = std::min(Height(), y + patch.Height);
    if (!_options.KeepPixels && _pixels.Pixels.empty()) {
        const int left = std::max(0, x);
        const int right = std::min(Width(), x + patch.Width);
        if (top >= bottom || left >= right) return;
        Bitmap visible(right - left, bottom - top);
        // Copies just the part that lies on the texture. For a patch at x = -3, `left` is 0 and
        // the first column read from the patch is 3.
        for (int row = top; row < bottom; ++row)
            for (int column = left; column < right; ++column)
                visible.At(column - left, row - top) = patch.At(column - x, row - y);
        _patches.push_back({left, top, std::move(visible)});
        Recount();
        return;
    }
    for (int row = top; row < bottom; ++row)
        for (int column = std::max(0, x); column < std::min(Width(), x + patch.Width); ++column)
            _pixels.At(column, row) = patch.At(column - x, row - y);
    if (top >= bottom) return;
    // An empty range has no meaningful top, and its 0 would pull in every row above the patch.
    // Rows 10 to 20 followed by 40 to 50 give one range, 10 to 50.
    _staleTop = _staleTop < _staleBottom ? std::min(_staleTop, top) : top;
    _staleBottom = std::max(_staleBottom, bottom);
}

} // namespace pitfold
