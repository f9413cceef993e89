/*
 * Lays out a text inside its rect and paints it. The source string is resolved from its key once,
 * shaped into pieces, then fitted, and if need be cut, by a TextBlock that Block builds on demand
 * and keeps. Measuring, painting and the problem report read that block, while PreferredSize
 * shapes one of its own. Setters that change the shaping or fitting must call Invalidate, which
 * drops the kept block and, for a label that sizes itself, asks for a new layout.
 */
#include "engine/ui/text/TextLabel.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/draw/Painter.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextBlock.h"

namespace pitfold {

REGISTER_TYPE_AS(TextLabel, "Text");

namespace {

constexpr float BoldGrowth = 0.015f;
// BreakAt divides by the font size, so a size of zero must not reach it.
constexpr float SmallestSize = 0.001f;
/// A screen canvas shrinks everything to fit a window of any shape; text on it is drawn at no fewer pixels than this,
/// its shrinking to fit included in proportion, or in a wide and low window a 28-unit label would be 5 pixels high
/// and read "Level 50" for "Level 30". The smallest text of the game is 24 units, 9 pixels at 1280 x 720.
constexpr float ReadablePixels = 9;

float Growth(const ShapedText::Piece& piece) {
    return piece.Look.Bold ? BoldGrowth : 0;
}

} // namespace

TextLabel::TextLabel() = default;
TextLabel::~TextLabel() = default;

void TextLabel::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("text", _text);
    fields("size", _size);
    fields("minSize", _minSize);
    fields("align", _align);
    fields("wrap", _wrap);
    fields("rich", _rich);
    fields("ellipsis", _ellipsis);
    fields("lineSpacing", _lineSpacing);
    fields("fit", _fit);
    fields("maxWidth", _maxWidth);
    fields("outline", OutlineWidth);
    fields("outlineColor", OutlineColor);
    fields("shadow", Shadow);
    // For copies: text that a player wrote may start with "@", and must not turn into a key or into tags.
    fields("resolved", _resolved);
    fields("plain", _plain);
}

void TextLabel::OnAfterRead() {
    // A key is looked up only on the first read. A copy arrives with the flag already set and
    // keeps its text as it stands.
    if (!std::exchange(_resolved, true)) _text.Source = _text.Get();
    if (IsActiveAndEnabled()) Invalidate();
}

void TextLabel::SetText(std::string text) {
    if (text == _text.Source && !_plain) return;
    _text.Source = std::move(text);
    _resolved = true;
    _plain = false;
    Invalidate();
}

void TextLabel::SetPlainText(std::string text) {
    if (text == _text.Source && _plain) return;
    SetText(std::move(text));
    // SetText clears this flag, so it has to be set afterwards.
    _plain = true;
    // SetText returns early when the same text was shown with tags, and the block must be rebuilt
    // for the new flag all the same.
    Invalidate();
}

std::string TextLabel::PlainText() {
    return Block().Shaped.Plain;
}

void TextLabel::SetFontSize(float size) {
    _size = size;
    Invalidate();
}

void TextLabel::SetAlignment(Vec2 alignment) {
    // Alignment only moves finished lines and is applied whenever positions are computed, so the
    // kept block stays valid.
    _align.Point = alignment;
}

void TextLabel::SetWrap(bool wrap) {
    _wrap = wrap;
    Invalidate();
}

float TextLabel::ReadableLift() const {
    const float pixels = std::max(_size, SmallestSize) * CanvasMetrics::ScaleFactor();
    // Size 28 at a canvas scale of 0.2 comes to 5.6 pixels and is lifted by 9 / 5.6, about 1.6.
    // Size 48 at 0.25 comes to 12 pixels and stays as it is.
    return _onScreen && pixels > 0 && pixels < ReadablePixels ? ReadablePixels / pixels : 1;
}

Vec2 TextLabel::PreferredSize(float maxWidth) const {
    TextBlock block = Shape();
    const float size = std::max(_size, SmallestSize) * ReadableLift();
    // With equal largest and smallest sizes, FitInto breaks the text once and does not shrink it.
    block.FitInto({maxWidth, INFINITY}, _wrap, size, size);
    return block.Extent;
}

Rect TextLabel::TextBounds() {
    const Rect area = GetRect()->LocalRect();
    const Vec2 extent = Block().Extent;
    // In an area 200 wide, a text 120 wide with a point of 0.5 starts 40 from the left. A text
    // larger than the area sticks out by the same rule.
    const Vec2 corner = area.Min() + (area.Size() - extent) * _align.Point;
    return Rect::FromMinMax(corner, corner + extent);
}

Vec2 TextLabel::EndOfText() {
    const TextBlock& block = Block();
    const Rect bounds = TextBounds();
    // Without lines the bounds are a single point. This gives the middle of an imagined line: half
    // a size above the bottom edge at 0, half a size below the top edge at 1.
    if (block.Lines.empty()) return bounds.Min() + Vec2(0, (0.5f - _align.Point.y) * block.FontSize);
    const TextBlock::Line& last = block.Lines.back();
    float ems = 0;
    // The sum runs past the end of the line to take in trailing spaces, which the line leaves out,
    // so a caret moves when a space is typed.
    for (size_t i = last.Begin; i < block.Shaped.Pieces.size(); ++i)
        ems += block.Shaped.Pieces[i].Advance;
    const float left = bounds.x + (bounds.width - last.Width * block.FontSize) * _align.Point.x;
    return {left + ems * block.FontSize, bounds.y + block.FontSize / 2};
}

bool TextLabel::IsOverflowing() {
    // This is the state after shrinking and cutting, so a text shortened until it fits does not
    // count.
    return Block().Overflows;
}

bool TextLabel::HasGlyph(char32_t character) {
    return Font::For(character) || (Font::Emoji() && Font::Emoji()->Has(character));
}

void TextLabel::OnCreate() {
    GetRect()->Resized.Subscribe(this, [this] {
        // A new width can change where lines break, and with that the height the label should
        // take.
        if (_fit != Fit::None) Layout::Mark(this);
    });
}

void TextLabel::OnEnable() {
    Graphic::OnEnable();
    const Ref<Canvas> canvas = GetInParents<Canvas>();
    _onScreen = canvas && canvas->Space() == CanvasSpace::Screen;
    if (_fit != Fit::None) Layout::Mark(this);
}

void TextLabel::Invalidate() {
    _block.reset();
    if (_fit != Fit::None) Layout::Mark(this);
}

void TextLabel::ApplyLayout() {
    Vec2 size = GetRect()->Size();
    const float widest = _maxWidth > 0 ? _maxWidth : INFINITY;
    // When the width follows the text, or the rect has none, lines may grow to the maximum width.
    // Otherwise they wrap at the present width and only the height can follow.
    const Vec2 preferred = PreferredSize(Fits(_fit, 0) || size.x <= 0 ? widest : size.x);
    // A text that does not wrap can prefer more than the maximum width.
    if (Fits(_fit, 0)) size.x = std::min(preferred.x, widest);
    if (Fits(_fit, 1)) size.y = preferred.y;
    GetRect()->SetSize(size);
}

TextBlock TextLabel::Shape() const {
    TextBlock block;
    block.Shaped = ShapedText::From(_text.Source, _rich && !_plain, _size);
    block.LineSpacing = _lineSpacing;
    return block;
}

const TextBlock& TextLabel::Block() {
    const Vec2 size = GetRect()->Size();
    const float lift = ReadableLift();
    // The rect's size and the canvas scale change without a call to Invalidate, so both are
    // compared here.
    if (_block && size == _blockBox && lift == _blockLift) return *_block;
    _blockBox = size;
    _blockLift = lift;
    _block = std::make_unique<TextBlock>(Shape());
    // A rect without extent only marks a point.
    const Vec2 box(size.x > 0 ? size.x : INFINITY, size.y > 0 ? size.y : INFINITY);
    // Without a minimum, size 48 may shrink to 24. The lift multiplies both ends, so the range
    // keeps its proportions.
    _block->FitInto(box, _wrap, std::max(_size, SmallestSize) * lift,
                    std::max(_minSize.value_or(_size / 2), SmallestSize) * lift);
    if (_block->Overflows && (_ellipsis || _plain)) _block->Truncate(box, _wrap);
    return *_block;
}

/// Calls `draw` with each visible piece, the pen's position on the baseline, and the piece's font size.
template <class Draw>
void TextLabel::ForEachPiece(Draw draw) {
    const TextBlock& block = Block();
    const Rect bounds = TextBounds();
    // The limit counts pieces, so spaces, line breaks and pictures use it up as letters do.
    const size_t visible = MaxVisibleCharacters < 0 ? block.Shaped.Pieces.size() : size_t(MaxVisibleCharacters);
    float middle = bounds.Max().y;
    for (size_t index = 0; index < block.Lines.size(); ++index) {
        const TextBlock::Line& line = block.Lines[index];
        middle -= block.Descent(index) * block.FontSize;
        // Capitals are centred on the line, which is what looks centred on a button.
        Vec2 pen(bounds.x + (bounds.width - line.Width * block.FontSize) * _align.Point.x,
                 middle - Font::Main().CapHeight() / 2 * line.Scale * block.FontSize);
        // The pen started from the width of the full line, so letters do not shift while a text is
        // typed out.
        for (size_t i = line.Begin; i < std::min(line.End, visible); ++i) {
            const ShapedText::Piece& piece = block.Shaped.Pieces[i];
            if (piece.What != ShapedText::Kind::Space)
                draw(piece, pen + piece.Offset * block.FontSize, piece.Look.Scale * block.FontSize);
            pen.x += piece.Advance * block.FontSize;
        }
    }
}

void TextLabel::Paint(Painter& painter) {
    // Every outline goes under every letter, or each would bite into its neighbour.
    const Color outline = OutlineColor.WithAlpha(OutlineColor.a * Tint.a * Tint.a);
    ForEachPiece([&](const ShapedText::Piece& piece, Vec2 pen, float size) {
        // Pictures have no face and get neither outline nor shadow.
        if (!piece.Face) return;
        const float growth = OutlineWidth + Growth(piece);
        if (Shadow > 0)
            painter.DrawGlyph(*piece.Face, piece.Glyph, pen - Vec2(0, Shadow * size), size, growth, outline);
        if (OutlineWidth > 0) painter.DrawGlyph(*piece.Face, piece.Glyph, pen, size, growth, outline);
    });
    ForEachPiece([&](const ShapedText::Piece& piece, Vec2 pen, float size) {
        if (piece.Face) {
            // A colour from a tag replaces the tint but still fades with its alpha.
            const Color ink = piece.Look.Ink ? piece.Look.Ink->WithAlpha(piece.Look.Ink->a * Tint.a) : Tint;
            return painter.DrawGlyph(*piece.Face, piece.Glyph, pen, size, Growth(piece), ink);
        }
        // The picture is centred on half the height of a capital, as the letters beside it are.
        // Its place reads the kept block directly, which ForEachPiece has built by then.
        const float height = ShapedText::PictureSize * size;
        const Rect place{pen.x, pen.y + (Font::Main().CapHeight() * size - height) / 2,
                         piece.Advance * _block->FontSize, height};
        painter.DrawSpriteFitted(*piece.Picture, place, Color::White().WithAlpha(Tint.a));
    });
}

std::string TextLabel::Problem() {
    const TextBlock& block = Block();
    if (_plain) return {};
    // A failed lookup leaves the bare key as the text, which is how it is recognised here.
    if (Strings::IsMissingKey(GetText())) return "missing string \"" + GetText() + "\"";
    if (!block.Shaped.MissingSprite.empty()) return "missing sprite \"" + block.Shaped.MissingSprite + "\"";
    if (std::ranges::any_of(block.Shaped.Pieces, [](const auto& piece) { return piece.Face && piece.Glyph == 0; }))
        return "missing glyph in \"" + GetText() + "\"";
    return block.Overflows ? "text overflows: \"" + block.Shaped.Plain + "\"" : "";
}

} // namespace pitfold
