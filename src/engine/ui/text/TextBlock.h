#pragma once

#include "engine/ui/text/ShapedText.h"

namespace pitfold {

/// Shaped text broken into lines at one font size.
struct TextBlock {
    struct Line {
        size_t Begin, End;
        /// In ems, as is the largest size on the line.
        float Width, Scale;
    };

    /// An axis of `box` may be infinite. Takes the largest size at which the text fits with its words whole.
    void FitInto(Vec2 box, bool wrap, float maxSize, float minSize);
    /// Drops what does not fit, and ends with "...".
    void Truncate(Vec2 box, bool wrap);

    /// From the middle of the line before to the middle of this one; for the first, from the top. In ems.
    float Descent(size_t line) const;

    ShapedText Shaped;
    float LineSpacing = 1;

    std::vector<Line> Lines;
    float FontSize = 0;
    Vec2 Extent;
    bool Overflows = false;

private:
    /// False if it overflows or had to break a word.
    bool BreakAt(float size, Vec2 box, bool wrap);
    void AddLine(size_t begin, size_t end);
};

} // namespace pitfold
