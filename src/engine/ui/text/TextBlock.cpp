/*
 * Breaks shaped pieces into lines and searches for a font size at which they fit a box. FitInto
 * and Truncate both work by trial: each attempt calls BreakAt, which rebuilds the lines, size,
 * extent and overflow flag from scratch. The last attempt is therefore the one that counts, and
 * both searches end by repeating their best result.
 */
#include "engine/ui/text/TextBlock.h"

namespace pitfold {
namespace {

using Kind = ShapedText::Kind;

constexpr float LineHeight = 1.15f;
/// In ems; a rect that was sized to its text must hold it in spite of rounding.
constexpr float Tolerance = 0.01f;
constexpr int SizeSearchSteps = 6;

} // namespace

void TextBlock::FitInto(Vec2 box, bool wrap, float maxSize, float minSize) {
    if (BreakAt(maxSize, box, wrap) || minSize >= maxSize) return;
    float fits = minSize;
    float tooLarge = maxSize;
    // Six halvings of a range from 24 to 48 leave an uncertainty of 0.375. If no trial fits, the
    // result is the minimum size, and the text may still overflow.
    for (int step = 0; step < SizeSearchSteps; ++step) {
        const float size = (fits + tooLarge) / 2;
        (BreakAt(size, box, wrap) ? fits : tooLarge) = size;
    }
    BreakAt(fits, box, wrap);
}

void TextBlock::Truncate(Vec2 box, bool wrap) {
    // The trials overwrite the pieces, so they start from a copy. The plain text stays uncut.
    const std::vector<ShapedText::Piece> whole = Shaped.Pieces;
    const std::vector<ShapedText::Piece> dots = ShapedText::From("...", false, FontSize).Pieces;
    const auto keep = [&](size_t count) {
        Shaped.Pieces.assign(whole.begin(), whole.begin() + ptrdiff_t(count));
        Shaped.Pieces.insert(Shaped.Pieces.end(), dots.begin(), dots.end());
        BreakAt(FontSize, box, wrap);
    };
    // Zero kept pieces is assumed to fit and is not tried before the end, so a tiny box gets the
    // dots alone.
    size_t fits = 0;
    for (size_t tooMany = whole.size(); tooMany - fits > 1;) {
        const size_t count = (fits + tooMany) / 2;
        keep(count);
        (Overflows ? tooMany : fits) = count;
    }
    keep(fits);
}

float TextBlock::Descent(size_t line) const {
    if (line == 0) return Lines[0].Scale / 2;
    // Two lines of scale 1 at normal spacing take 0.5 + 1.15 + 0.5 = 2.15 ems, which is 86 units
    // at size 40.
    return (Lines[line - 1].Scale + Lines[line].Scale) / 2 * LineHeight * LineSpacing;
}

bool TextBlock::BreakAt(float size, Vec2 box, bool wrap) {
    const std::vector<ShapedText::Piece>& pieces = Shaped.Pieces;
    const float limit = wrap ? box.x / size + Tolerance : INFINITY;
    Lines.clear();
    bool wordsWhole = true;
    size_t lineStart = 0;
    size_t wordStart = 0;
    float lineWidth = 0;
    float wordWidth = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const ShapedText::Piece& piece = pieces[i];
        if (piece.What == Kind::LineBreak) {
            AddLine(std::exchange(lineStart, i + 1), i);
            lineWidth = 0;
        } else if (piece.What != Kind::Space && lineWidth + piece.Advance > limit && i > lineStart) {
            // The word began with the line, so it is too wide for any line and is split before
            // this piece. Otherwise the whole word moves down.
            if (wordStart == lineStart) {
                wordsWhole = false;
                wordStart = i;
                wordWidth = 0;
            }
            AddLine(std::exchange(lineStart, wordStart), wordStart);
            // The part of the word already passed now stands on the new line.
            lineWidth = wordWidth;
        }
        lineWidth += piece.Advance;
        wordWidth += piece.Advance;
        if (piece.What == Kind::Space || piece.What == Kind::LineBreak) {
            wordStart = i + 1;
            wordWidth = 0;
        }
    }
    // A text that ends in a line break gets an empty last line here.
    if (!pieces.empty()) AddLine(lineStart, pieces.size());

    Vec2 ems(0, Lines.empty() ? 0 : Lines.back().Scale / 2);
    for (size_t line = 0; line < Lines.size(); ++line)
        ems = {std::max(ems.x, Lines[line].Width), ems.y + Descent(line)};
    FontSize = size;
    Extent = ems * size;
    // This allows twice the tolerance of the wrapping limit, so a line that was just let in is not
    // then called too wide.
    Overflows = glm::any(glm::greaterThan(Extent, box + 2 * Tolerance * size));
    return wordsWhole && !Overflows;
}

void TextBlock::AddLine(size_t begin, size_t end) {
    // Spaces at the end of a line would push centred or right-aligned text off its place.
    while (end > begin && Shaped.Pieces[end - 1].What == Kind::Space)
        --end;
    // An empty line has no piece to take its height from, so it counts as scale 1.
    Line line{begin, end, 0, begin == end ? 1.0f : 0.0f};
    for (size_t i = begin; i < end; ++i) {
        line.Width += Shaped.Pieces[i].Advance;
        line.Scale = std::max(line.Scale, Shaped.Pieces[i].Look.Scale);
    }
    Lines.push_back(line);
}

} // namespace pitfold
