#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/ui/Edges.h"

namespace pitfold {

struct Bitmap;

/// A picture for the UI, made at whatever size it is shown. Its key is that of an SVG or PNG file ("sprites/coin"),
/// "emoji:🍎", or "icon:" and a model's key. An SVG's `data-slice="left top right bottom"` makes it nine-slice.
class Sprite : public Asset {
public:
    static std::shared_ptr<Sprite> Load(const std::string& key);
    /// From the bytes of a PNG or JPEG file; null if they are neither.
    static std::shared_ptr<Sprite> Decode(std::string_view bytes);

    /// In canvas units.
    Vec2 Size() const { return _size; }
    const Edges& Border() const { return _border; }

    /// The result may be a pixel off the size asked for.
    virtual Bitmap Rasterize(Vec2Int pixels) const = 0;
    /// Tells sprites apart in the atlas, for ever.
    uint64_t Serial() const { return _serial; }

protected:
    explicit Sprite(Vec2 size, Edges border = {});

private:
    Vec2 _size;
    Edges _border;
    uint64_t _serial;
};

} // namespace pitfold
