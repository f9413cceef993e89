#pragma once

#include "engine/assets/Assets.h"
#include "engine/render/Bitmap.h"

namespace pitfold {

struct GpuTexture;

/// An image to draw with. Its coordinates run from (0, 0) at the top left to (1, 1). It needs no graphics context: the
/// pixels go to the GPU when it is first drawn, and again where they have changed.
class Texture : public Asset {
public:
    struct Options {
        bool Repeat = false;
        bool Mipmaps = false;
        /// Without, the pixels live only on the GPU once they have gone there, and `Pixels` is empty from then on.
        bool KeepPixels = true;
    };

    explicit Texture(Bitmap pixels);
    Texture(Bitmap pixels, Options options);
    /// Blank, for `Write` to fill: what it does not write is undefined.
    Texture(int width, int height, Options options);
    ~Texture() override;
    /// An SVG or PNG file, repeating and with mipmaps.
    static std::shared_ptr<Texture> Load(const std::string& key);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const Bitmap& Pixels() const { return _pixels; }
    /// Replaces the pixels under `patch`, whose top left corner goes to (x, y).
    void Write(int x, int y, const Bitmap& patch);
    /// Changes whenever the pixels do, a camera's drawing into them on demand included. No two textures share one.
    uint64_t Revision() const { return _revision; }
    void MarkDrawn() const;

    struct HeldBytes {
        size_t Now = 0;
        size_t Most = 0;
    };
    /// What every texture's pixels take in main memory, those kept and those waiting to go to the GPU, now and at the
    /// most at once.
    static HeldBytes CpuBytes();

private:
    friend struct GpuTexture;

    /// Brings the tally of `CpuBytes` up to date after a change to the pixels in main memory.
    void Recount() const;

    /// A change not yet on the GPU, of a texture that does not keep its pixels.
    struct Patch {
        int x, y;
        Bitmap pixels;
    };

    /// Emptied once on the GPU, for a texture that does not keep them.
    mutable Bitmap _pixels;
    Options _options;
    int _width;
    int _height;
    mutable std::vector<Patch> _patches;
    /// The rows that the GPU has not seen yet.
    mutable int _staleTop = 0;
    mutable int _staleBottom = 0;
    mutable std::unique_ptr<GpuTexture> _gpu;
    mutable uint64_t _revision;
    mutable size_t _cpuBytes = 0;
};

/// A texture that a camera draws into.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height) : Texture(Bitmap(width, height)) {}
};

} // namespace pitfold
