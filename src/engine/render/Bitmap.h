#pragma once

#include <filesystem>
#include <vector>

#include "core/math/Math.h"

namespace pitfold {

/// Eight bits a channel, in memory order. Alpha is straight.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    static Color32 From(Color color);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

/// Pixels in main memory, the top row first.
struct Bitmap {
    Bitmap() = default;
    Bitmap(int width, int height, Color32 fill = {0, 0, 0, 0});

    /// From the bytes of a PNG or an SVG. Throws `AssetError`.
    static Bitmap Decode(std::string_view bytes);
    /// Throws if the file cannot be written.
    void SavePng(const std::filesystem::path& file) const;

    Color32& At(int x, int y) { return Pixels[size_t(y) * Width + x]; }
    Color32 At(int x, int y) const { return Pixels[size_t(y) * Width + x]; }
    /// Lays `source` over this with its top left corner at (x, y); what falls outside is dropped.
    void Blend(const Bitmap& source, int x, int y);
    /// Each pixel is the average of `factor` by `factor`.
    Bitmap Shrunk(int factor) const;

    int Width = 0;
    int Height = 0;
    std::vector<Color32> Pixels;
};

} // namespace pitfold
