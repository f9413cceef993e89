#include "engine/ui/Sprite.h"

#include <SDL_image.h>

#include <regex>

#include "core/text/Text.h"
#include "engine/render/ModelIcon.h"
#include "engine/ui/text/Font.h"

namespace pitfold {
namespace {

constexpr std::string_view EmojiPrefix = "emoji:";
constexpr std::string_view IconPrefix = "icon:";
const Vec2 EmojiSize{136, 128};
constexpr int IconPixels = 256;

/// A tent filter over premultiplied pixels, as wide as one pixel of the source or of the result, whichever is larger.
Bitmap Resized(const Bitmap& source, Vec2Int size) {
    Bitmap result(size.x, size.y);
    if (source.Pixels.empty()) return result;
    const Vec2 step = Vec2(source.Width, source.Height) / Vec2(size);
    const Vec2 reach = glm::max(step, Vec2(1));
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const Vec2 center = (Vec2(x, y) + 0.5f) * step - 0.5f;
            const Vec2Int first = glm::max(Vec2Int(glm::ceil(center - reach)), Vec2Int(0));
            const Vec2Int last = glm::min(Vec2Int(center + reach), Vec2Int(source.Width - 1, source.Height - 1));
            Vec4 sum;
            float total = 0;
            for (int sourceY = first.y; sourceY <= last.y; ++sourceY) {
                for (int sourceX = first.x; sourceX <= last.x; ++sourceX) {
                    const Vec2 nearness = 1.0f - glm::abs(Vec2(sourceX, sourceY) - center) / reach;
                    const Color32 pixel = source.At(sourceX, sourceY);
                    sum += Vec4(pixel.r, pixel.g, pixel.b, 1) * (nearness.x * nearness.y * float(pixel.a));
                    total += nearness.x * nearness.y;
                }
            }
            if (sum.a <= 0) continue;
            const Vec4 mean = glm::round(Vec4(Vec3(sum) / sum.a, sum.a / total));
            result.At(x, y) = {uint8_t(mean.r), uint8_t(mean.g), uint8_t(mean.b), uint8_t(mean.a)};
        }
    }
    return result;
}

/// Pixels that are made whenever they are drawn at a new size, and not kept: the atlas keeps what was drawn, and
/// pictures that stayed in memory for as long as their sprites did added up over the levels.
class BitmapSprite final : public Sprite {
public:
    BitmapSprite(Vec2 size, std::function<Bitmap()> make) : Sprite(size), _make(std::move(make)) {}

    Bitmap Rasterize(Vec2Int pixels) const override { return Resized(_make(), pixels); }

private:
    std::function<Bitmap()> _make;
};

/// The numbers in an attribute of the outermost element.
std::vector<float> RootNumbers(std::string_view svg, const std::string& attribute) {
    const size_t tagStart = svg.find("<svg");
    if (tagStart == svg.npos) return {};
    const std::string tag = Text::Replace(svg.substr(tagStart, svg.find('>', tagStart) - tagStart), "'", "\"");
    const std::string lead = " " + attribute + "=\"";
    const size_t found = tag.find(lead);
    if (found == tag.npos) return {};
    const size_t start = found + lead.size();
    std::vector<float> numbers;
    for (const std::string& piece : Text::Split(tag.substr(start, tag.find('"', start) - start), ' '))
        if (const std::optional<float> number = Text::ParseFloat(piece)) numbers.push_back(*number);
    return numbers;
}

/// The outermost element's attributes, without those named.
std::string WithoutRootAttributes(std::string_view tag, std::initializer_list<std::string_view> names) {
    std::string kept(tag);
    for (const std::string_view name : names) {
        const std::regex attribute(fmt::format(R"(\s{}\s*=\s*("[^"]*"|'[^']*'))", name));
        kept = std::regex_replace(kept, attribute, "");
    }
    return kept;
}

/// The picture drawn at its own size fills a whole number of pixels only by luck: at a scale that the two sides share,
/// the last row or column is left part empty, and shows what lies behind as a thin line along the picture's edge. So
/// the picture is given the pixels' own size and stretched to it, by a fraction of a pixel.
std::string StretchedToFill(const std::string& svg, Vec2 size, Vec2Int pixels) {
    const size_t start = svg.find("<svg");
    const size_t end = start == svg.npos ? svg.npos : svg.find('>', start);
    if (end == svg.npos) return svg;
    const std::string_view tag(svg.data() + start + 4, end - start - 4);
    const std::vector<float> view = RootNumbers(svg, "viewBox");
    const Vec2 viewSize = view.size() == 4 ? Vec2(view[2], view[3]) : size;
    // A view of another shape than the picture is fitted into it, as drawn; stretching would change its look.
    if (std::abs(viewSize.x * size.y - viewSize.y * size.x) > 0.01f * size.x * size.y) return svg;
    const std::string viewBox =
        view.size() == 4 ? fmt::format("{} {} {} {}", view[0], view[1], view[2], view[3]) : fmt::format("0 0 {} {}", size.x, size.y);
    return fmt::format(R"({}<svg width="{}" height="{}" viewBox="{}" preserveAspectRatio="none"{}{})",
                       std::string_view(svg).substr(0, start), pixels.x, pixels.y, viewBox,
                       WithoutRootAttributes(tag, {"width", "height", "viewBox", "preserveAspectRatio"}),
                       std::string_view(svg).substr(end));
}

class VectorSprite final : public Sprite {
public:
    VectorSprite(std::string svg, Vec2 size, Edges border) : Sprite(size, border), _svg(std::move(svg)) {}

    Bitmap Rasterize(Vec2Int pixels) const override {
        using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
        const std::string svg = StretchedToFill(_svg, Size(), pixels);
        SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), int(svg.size()));
        const Surface surface(IMG_LoadSizedSVG_RW(stream, pixels.x, pixels.y), SDL_FreeSurface);
        SDL_RWclose(stream);
        if (!surface) throw AssetError(std::string("The SVG cannot be drawn: ") + IMG_GetError());
        Bitmap bitmap(surface->w, surface->h);
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, bitmap.Pixels.data(), bitmap.Width * int(sizeof(Color32)));
        return bitmap;
    }

private:
    std::string _svg;
};

std::shared_ptr<Sprite> FromSvg(const std::string& key, std::string svg) {
    const std::vector<float> width = RootNumbers(svg, "width");
    const std::vector<float> height = RootNumbers(svg, "height");
    const std::vector<float> view = RootNumbers(svg, "viewBox");
    Vec2 size = view.size() == 4 ? Vec2(view[2], view[3]) : Vec2();
    if (!width.empty() && !height.empty()) size = {width[0], height[0]};
    if (size.x <= 0 || size.y <= 0) throw AssetError("The sprite \"" + key + "\" has no size.");

    const std::vector<float> slice = RootNumbers(svg, "data-slice");
    const Edges border = slice.size() == 4 ? Edges{slice[0], slice[1], slice[2], slice[3]} : Edges();
    return std::make_shared<VectorSprite>(std::move(svg), size, border);
}

/// A PNG file's size, from its header: the signature, then the first chunk, which is always the header, with the width
/// and the height in its first eight bytes.
std::optional<Vec2> PngSize(std::string_view bytes) {
    constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
    constexpr uint32_t Largest = 1 << 16;
    if (bytes.size() < 24 || !bytes.starts_with(Signature) || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    const auto number = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = value << 8 | uint8_t(bytes[at + i]);
        return value;
    };
    const uint32_t width = number(16);
    const uint32_t height = number(20);
    if (width == 0 || height == 0 || width > Largest || height > Largest) return std::nullopt;
    return Vec2(float(width), float(height));
}

/// Keeps the file's bytes, which take a fraction of the memory of its pixels. A shipped PNG's size is read from its
/// header rather than by decoding it whole, which cost a fifteenth of the start-up; bytes from elsewhere are decoded,
/// so that a broken picture is refused at once.
std::shared_ptr<Sprite> FromBitmap(std::string bytes, bool shipped) {
    std::optional<Vec2> size = shipped ? PngSize(bytes) : std::nullopt;
    if (!size) {
        const Bitmap bitmap = Bitmap::Decode(bytes);
        size = Vec2(bitmap.Width, bitmap.Height);
    }
    return std::make_shared<BitmapSprite>(*size, [bytes = std::move(bytes)] { return Bitmap::Decode(bytes); });
}

uint64_t lastSerial = 0;

} // namespace

Sprite::Sprite(Vec2 size, Edges border) : _size(size), _border(border), _serial(++lastSerial) {}

std::shared_ptr<Sprite> Sprite::Load(const std::string& key) {
    if (key.starts_with(EmojiPrefix)) {
        const Font* font = Font::Emoji();
        const std::vector<Font::ShapedGlyph> glyphs =
            font ? font->Shape(Text::DecodeUtf8(key.substr(EmojiPrefix.size()))) : std::vector<Font::ShapedGlyph>();
        if (glyphs.empty() || glyphs[0].Id == 0) throw AssetError("There is no picture for \"" + key + "\".");
        return std::make_shared<BitmapSprite>(EmojiSize,
                                              [font, glyph = glyphs[0].Id] { return font->RenderColor(glyph); });
    }
    if (key.starts_with(IconPrefix)) {
        const std::string model = key.substr(IconPrefix.size());
        if (!Assets::Exists(model)) throw AssetError("There is no model for \"" + key + "\".");
        return std::make_shared<BitmapSprite>(Vec2(IconPixels), [model] { return RenderModelIcon(model, IconPixels); });
    }
    std::string bytes = Assets::ReadBytes(key);
    return Assets::ExtensionOf(key) == ".svg" ? FromSvg(key, std::move(bytes)) : FromBitmap(std::move(bytes), true);
}

std::shared_ptr<Sprite> Sprite::Decode(std::string_view bytes) {
    if (!bytes.starts_with("\x89PNG") && !bytes.starts_with("\xff\xd8")) return nullptr;
    try {
        return FromBitmap(std::string(bytes), false);
    } catch (const AssetError&) {
        return nullptr;
    }
}

} // namespace pitfold
