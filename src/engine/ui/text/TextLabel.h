#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/Strings.h"

namespace pitfold {

struct TextBlock;

/// "Text" in content. It wraps, and shrinks towards `minSize` until it fits. With no canvas above it, it is drawn in
/// the 3D scene, in its node's XY plane, and its sizes are in the node's units.
///
/// Tags: `<color=#ffe25c>`, `<size=60>` or `<size=150%>`, `<b>`, each with its closing tag; `<br>`; `<sprite=KEY>`,
/// where a key without a folder is looked for under "sprites/". Emoji need no tag.
class TextLabel : public Graphic, public ILayoutDriver {
public:
    TextLabel();
    ~TextLabel() override;
    void Describe(Fields& fields) override;
    void OnAfterRead() override;

    const std::string& GetText() const { return _text.Source; }
    void SetText(std::string text);
    /// For anything that a player wrote: tags are shown as they are.
    void SetPlainText(std::string text);
    /// The string of that key, with its `{0}` arguments.
    template <class... Args>
    void SetKey(std::string_view key, const Args&... arguments) {
        SetText(Strings::Format(key, arguments...));
    }
    /// As the player reads it, without tags.
    std::string PlainText();

    float FontSize() const { return _size; }
    void SetFontSize(float size);
    void SetAlignment(Vec2 alignment);
    void SetWrap(bool wrap);

    /// As a fraction of the font size; "outline" in content.
    float OutlineWidth = 0;
    Color OutlineColor = Color::Hex(0x16296b);
    /// How far the outline is repeated below, as a fraction of the font size.
    float Shadow = 0;
    /// For text that is typed out; negative shows all.
    int MaxVisibleCharacters = -1;

    /// At the full font size, wrapped at `maxWidth`.
    Vec2 PreferredSize(float maxWidth = INFINITY) const;
    /// The box around the lines as they are laid out, in local space.
    Rect TextBounds();
    /// Just behind the last character, halfway up its line.
    Vec2 EndOfText();
    bool IsOverflowing();
    static bool HasGlyph(char32_t character);

    void Paint(Painter& painter) override;
    std::string Problem() override;
    void ApplyLayout() override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    /// How much larger than its size it is drawn, so that on a screen canvas shrunk by the window's shape it still
    /// reads: 1 wherever its size comes to enough pixels.
    float ReadableLift() const;
    const TextBlock& Block();
    TextBlock Shape() const;
    void Invalidate();
    template <class Draw>
    void ForEachPiece(Draw draw);

    LocalizedString _text;
    bool _resolved = false;
    float _size = 48;
    /// Whether it stands on a screen canvas, whose scale its letters follow down to a floor.
    bool _onScreen = false;
    /// The growth that the floor gave the block kept.
    float _blockLift = 1;
    /// Half of the size when not given.
    std::optional<float> _minSize;
    Alignment _align;
    bool _wrap = true;
    bool _rich = true;
    bool _plain = false;
    /// Cut what still does not fit, with "...".
    bool _ellipsis = false;
    float _lineSpacing = 1;
    Fit _fit = Fit::None;
    float _maxWidth = 0;

    std::unique_ptr<TextBlock> _block;
    Vec2 _blockBox;
};

} // namespace pitfold
