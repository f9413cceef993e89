#include "engine/ui/draw/Atlas.h"

#include "engine/render/Texture.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/text/Font.h"

namespace pitfold::Atlas {
namespace {

constexpr int PageWidth = 2048;
constexpr int PageHeight = 1024;
/// What the atlas may hold before it starts afresh, at any time and at a change of scene. Home with every event
/// running and a level's pictures take about three pages' worth, which a change of scene keeps: packing them anew
/// after every level cost most of the time that leaving a level takes.
constexpr size_t MaxPages = 6;
constexpr size_t MaxPagesBetweenScenes = 4;
/// The first page is whole; what spills over is often little, as at home at level 151, whose second whole page held 72
/// rows. So the second page is a quarter of one and the third the rest of one, and only those after them are whole:
/// never more rows than whole pages would have, and a new page no sooner but for the end of a shelf.
constexpr int FirstSpillHeight = PageHeight / 4;
/// A picture that is taller than this gets a texture of its own: a page would hold little else beside it, since shelves
/// of smaller pictures go below it and not next to it.
constexpr int TallestOnPage = PageHeight / 3;
constexpr float LongestSide = 1000;
constexpr float ScaleStepsPerOctave = 3;

/// A row of pictures of about one height.
struct Shelf {
    Texture* Page;
    int Top, Height, Used;
};

/// A sprite's picture, and the change of scene after which it was last drawn.
struct Packed {
    Region Picture;
    int Scene = 0;
};

struct Store {
    std::vector<std::unique_ptr<Texture>> Pages;
    std::vector<std::unique_ptr<Texture>> OwnTextures;
    /// In all the textures above.
    size_t Pixels = 0;
    std::vector<Shelf> Shelves;
    std::map<std::pair<uint64_t, int>, Packed> Sprites;
    std::map<std::pair<const Font*, uint32_t>, GlyphRegion> Glyphs;
    std::optional<Region> White;
    /// The graphics context that the textures were made for.
    int Generation = 0;
    /// Counts the changes of scene.
    int Scene = 0;
};
Store store;

/// The pages live only on the GPU, so a new graphics context needs them packed anew.
void FollowContext() {
    if (store.Generation != GlContext::Generation()) store = {.Generation = GlContext::Generation()};
}

/// Pictures go straight to the GPU, which keeps the only copy.
constexpr Texture::Options OnGpuOnly{.KeepPixels = false};

const FrameHook release(FramePhase::Shutdown, [] { store = {}; }, -10);

Shelf& ShelfFor(int width, int height) {
    for (Shelf& shelf : store.Shelves)
        if (height <= shelf.Height && height * 3 >= shelf.Height * 2 && shelf.Used + width <= PageWidth) return shelf;
    constexpr int HeightStep = 8;
    height = (height + HeightStep - 1) / HeightStep * HeightStep;
    int top = store.Shelves.empty() ? PageHeight : store.Shelves.back().Top + store.Shelves.back().Height;
    if (store.Pages.empty() || top + height > store.Pages.back()->Height()) {
        const size_t spills = store.Pages.size();
        const int wanted = spills == 1 ? FirstSpillHeight : spills == 2 ? PageHeight - FirstSpillHeight : PageHeight;
        const int pageHeight = std::max(wanted, height);
        store.Pages.push_back(std::make_unique<Texture>(PageWidth, pageHeight, OnGpuOnly));
        store.Pixels += size_t(PageWidth) * size_t(pageHeight);
        top = 0;
    }
    return store.Shelves.emplace_back(store.Pages.back().get(), top, height, 0);
}

bool IsOpaque(const Bitmap& picture) {
    return std::ranges::all_of(picture.Pixels, [](Color32 pixel) { return pixel.a == 255; });
}

/// A picture goes to the GPU as soon as it is packed, where there is a context, rather than waiting in main memory
/// until its page is first drawn: home packs dozens of them in its first frame, several megabytes' worth.
void Upload(const Texture& texture) {
    if (GlContext::IsMade()) GpuTexture::Bind(texture);
}

Region Pack(const Bitmap& picture) {
    if (picture.Pixels.empty()) return {};
    const bool opaque = IsOpaque(picture);
    // The edge is repeated once, so that filtering never reads a neighbour.
    Bitmap padded(picture.Width + 2, picture.Height + 2);
    for (int y = 0; y < padded.Height; ++y)
        for (int x = 0; x < padded.Width; ++x)
            padded.At(x, y) =
                picture.At(std::clamp(x - 1, 0, picture.Width - 1), std::clamp(y - 1, 0, picture.Height - 1));

    if (padded.Height > TallestOnPage) {
        const Vec2 size(padded.Width, padded.Height);
        store.Pixels += size_t(padded.Width) * padded.Height;
        const Texture* own =
            store.OwnTextures.emplace_back(std::make_unique<Texture>(std::move(padded), OnGpuOnly)).get();
        Upload(*own);
        return {own, Rect::FromMinMax(Vec2(1, 1 + picture.Height) / size, Vec2(1 + picture.Width, 1) / size), opaque};
    }

    Shelf& shelf = ShelfFor(padded.Width, padded.Height);
    const int left = std::exchange(shelf.Used, shelf.Used + padded.Width);
    shelf.Page->Write(left, shelf.Top, padded);
    Upload(*shelf.Page);
    const Vec2 pageSize(PageWidth, shelf.Page->Height());
    return {shelf.Page,
            Rect::FromMinMax(Vec2(left + 1, shelf.Top + 1 + picture.Height) / pageSize,
                             Vec2(left + 1 + picture.Width, shelf.Top + 1) / pageSize),
            opaque};
}

} // namespace

const Region& Of(const Sprite& sprite, float scale) {
    FollowContext();
    const float longest = std::max(sprite.Size().x, sprite.Size().y);
    const float largestScale = LongestSide / longest;
    const float wanted = Math::Clamp(scale, 1 / longest, largestScale);
    const int step = Math::CeilToInt(std::log2(wanted) * ScaleStepsPerOctave - 0.1f);
    const auto [entry, added] = store.Sprites.try_emplace({sprite.Serial(), step});
    if (added) {
        const float stepped = std::min(std::exp2(float(step) / ScaleStepsPerOctave), largestScale);
        const Vec2Int pixels = glm::max(glm::round(sprite.Size() * stepped), Vec2(1));
        Log::Guarded([&] { entry->second.Picture = Pack(sprite.Rasterize(pixels)); }, sprite.Key);
    }
    entry->second.Scene = store.Scene;
    return entry->second.Picture;
}

const GlyphRegion& Of(const Font& font, uint32_t glyph) {
    FollowContext();
    const auto [entry, added] = store.Glyphs.try_emplace({&font, glyph});
    if (added) {
        const Font::GlyphField field = font.RenderField(glyph);
        entry->second = {Pack(field.Distances), field.Box};
    }
    return entry->second;
}

const Region& White() {
    FollowContext();
    if (!store.White) store.White = Pack(Bitmap(2, 2, Color32()));
    return *store.White;
}

Held HeldNow() {
    return {int(store.Pages.size()), int(store.OwnTextures.size()), store.Pixels * sizeof(uint32_t)};
}

void Trim() {
    if (store.Pixels > MaxPages * PageWidth * PageHeight) store = {.Generation = store.Generation};
}

void TrimBetweenScenes() {
    // A tall picture has a texture of its own, so one that was not drawn since the last change of scene can go alone.
    std::erase_if(store.Sprites, [](const auto& entry) {
        const auto& [picture, scene] = entry.second;
        if (scene == store.Scene) return false;
        const auto own = std::ranges::find(store.OwnTextures, picture.Page, &std::unique_ptr<Texture>::get);
        if (own == store.OwnTextures.end()) return false;
        store.Pixels -= size_t((*own)->Width()) * (*own)->Height();
        store.OwnTextures.erase(own);
        return true;
    });
    if (store.Pixels > MaxPagesBetweenScenes * PageWidth * PageHeight)
        store = {.Generation = store.Generation, .Scene = store.Scene};
    ++store.Scene;
}

} // namespace pitfold::Atlas
