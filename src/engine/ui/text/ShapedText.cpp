/*
 * Turns a string with optional tags into pieces (glyphs, spaces, pictures and line breaks), each
 * with the style in force at its place, and gathers the plain text alongside. Shaper eats the text
 * from the front and collects characters in a run, which goes to its font as a whole so that
 * neighbouring letters can affect each other. The run must be flushed before the font or style
 * changes and before any other piece is added, or its glyphs would get the wrong look or order.
 */
#include "engine/ui/text/ShapedText.h"

#include "core/text/Text.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/text/Font.h"

namespace pitfold {
namespace {

constexpr char32_t Joiner = 0x200d;
constexpr char32_t EmojiSelector = 0xfe0f;
constexpr char32_t Keycap = 0x20e3;
/// Below this, a character is an emoji only when it asks to be.
constexpr char32_t FirstPictograph = 0x231a;
constexpr size_t LongestTag = 100;
constexpr float MaxScale = 20;
constexpr float PictureGap = 0.08f;
constexpr float BoldWidening = 0.03f;

bool IsFlagLetter(char32_t c) {
    return c >= 0x1f1e6 && c <= 0x1f1ff;
}

bool ExtendsEmoji(char32_t c) {
    const bool skinTone = c >= 0x1f3fb && c <= 0x1f3ff;
    const bool flagTag = c >= 0xe0020 && c <= 0xe007f;
    return c == EmojiSelector || c == Keycap || skinTone || flagTag;
}

/// Of the emoji that `text` starts with; 0 if it starts with anything else.
size_t EmojiLength(std::u32string_view text) {
    // `text` must not be empty. A character below FirstPictograph counts only with the selector
    // right after it.
    const bool asks = text.size() > 1 && text[1] == EmojiSelector;
    if ((text[0] < FirstPictograph && !asks) || !Font::Emoji() || !Font::Emoji()->Has(text[0])) return 0;
    // Two flag letters make one flag, so four in a row are read as two emoji.
    size_t length = text.size() > 1 && IsFlagLetter(text[0]) && IsFlagLetter(text[1]) ? 2 : 1;
    // A joiner takes the character after it along, so a joined sequence stays one picture; a
    // joiner at the very end is left out.
    while (length < text.size()) {
        if (ExtendsEmoji(text[length]))
            length += 1;
        else if (text[length] == Joiner && length + 1 < text.size())
            length += 2;
        else
            break;
    }
    return length;
}

class Shaper {
public:
    explicit Shaper(float baseSize) : _baseSize(baseSize) {}

    ShapedText Run(std::u32string_view text, bool readTags) {
        // ReadNext takes at least one character, so this ends.
        while (!text.empty())
            text.remove_prefix(ReadNext(text, readTags));
        FlushRun();
        return std::move(_result);
    }

private:
    /// Gives the number of characters that it took.
    size_t ReadNext(std::u32string_view text, bool readTags) {
        if (readTags && text[0] == U'<') {
            // A `<` with no `>` within the first LongestTag characters is plain text, and so is
            // one whose tag is refused; then only the `<` is taken and reading goes on behind it.
            const size_t close = text.substr(0, LongestTag).find(U'>');
            if (close != text.npos && ApplyTag(Text::EncodeUtf8(text.substr(1, close - 1)))) return close + 1;
        }
        if (const size_t length = EmojiLength(text)) {
            const std::string emoji = Text::EncodeUtf8(text.substr(0, length));
            AddPicture("emoji:" + emoji);
            _result.Plain += emoji;
            return length;
        }
        AddCharacter(text[0]);
        return 1;
    }

    void AddCharacter(char32_t character) {
        if (character == U'\n') {
            FlushRun();
            _result.Pieces.push_back({ShapedText::Kind::LineBreak, CurrentStyle()});
            _result.Plain += '\n';
            return;
        }
        if (character == U'\t') character = U' ';
        // Other control characters are dropped, from the plain text as well.
        if (character < U' ') return;
        // When no font has the character, the main one is used and shapes it as its missing glyph.
        const Font* font = Font::For(character);
        if (!font) font = &Font::Main();
        // Before `_runFont` changes, because FlushRun shapes with it.
        if (font != _runFont) FlushRun();
        _runFont = font;
        _run += character;
        Text::AppendUtf8(_result.Plain, character);
    }

    void AddPicture(const std::string& key) {
        FlushRun();
        try {
            ShapedText::Piece piece{ShapedText::Kind::Picture, CurrentStyle()};
            piece.Picture = Assets::Load<Sprite>(key);
            const Vec2 size = piece.Picture->Size();
            // The width follows from the sprite's proportions: one of 64 by 32 is twice
            // PictureSize wide. The gap grows with the scale too.
            piece.Advance = (ShapedText::PictureSize * size.x / size.y + PictureGap) * piece.Look.Scale;
            _result.Pieces.push_back(std::move(piece));
        } catch (const AssetError&) {
            // The load throws before a piece is added, so the text goes on without the picture. A
            // later failure replaces this key.
            _result.MissingSprite = key;
        }
    }

    /// False for what is not a tag, which is then shown as text.
    bool ApplyTag(const std::string& tag) {
        const size_t equals = tag.find('=');
        const std::string name = tag.substr(0, equals);
        const std::string value = equals == tag.npos ? "" : Text::Trim(tag.substr(equals + 1), "\"' ");
        // The characters so far belong to the style before the tag.
        FlushRun();
        // A value that does not parse makes Push return false, and the tag is shown as text.
        if (name == "color") return Push(_colors, Color::Parse(value));
        if (name == "size") return Push(_scales, ParseScale(value));
        if (name == "/color") return Pop(_colors);
        if (name == "/size") return Pop(_scales);
        // Bold is a flag and not a stack, so one closing tag ends it however often it was opened.
        if (name == "b" || name == "/b")
            _bold = name == "b";
        else if (name == "br")
            AddCharacter(U'\n');
        else if (name == "sprite" || name == "sprite name")
            AddPicture(value.find_first_of("/:") == value.npos ? "sprites/" + value : value);
        else
            return false;
        return true;
    }

    std::optional<float> ParseScale(const std::string& value) const {
        const std::optional<float> number = Text::ParseFloat(Text::TrimEnd(value, "%"));
        if (!number) return {};
        // A percentage is relative to 1 and a plain number to the base size: "150%" gives 1.5, and
        // so does "30" with a base size of 20.
        return Math::Clamp(*number / (value.ends_with('%') ? 100 : _baseSize), 0, MaxScale);
    }

    template <class T>
    static bool Push(std::vector<T>& stack, const std::optional<T>& value) {
        if (value) stack.push_back(*value);
        return value.has_value();
    }

    template <class T>
    static bool Pop(std::vector<T>& stack) {
        // A closing tag with nothing open is still taken as a tag and vanishes from the text.
        if (!stack.empty()) stack.pop_back();
        return true;
    }

    // The innermost size and colour replace the outer ones; nested sizes are not multiplied.
    ShapedText::Style CurrentStyle() const {
        return {_scales.empty() ? 1 : _scales.back(), _colors.empty() ? std::nullopt : std::optional(_colors.back()),
                _bold};
    }

    void FlushRun() {
        if (_run.empty()) return;
        const ShapedText::Style style = CurrentStyle();
        // A cluster is an index into `_run`, since the run was shaped by itself. The number of
        // glyphs can differ from the number of characters, as with ligatures.
        for (const Font::ShapedGlyph& glyph : _runFont->Shape(_run)) {
            const auto kind = _run[glyph.Cluster] == U' ' ? ShapedText::Kind::Space : ShapedText::Kind::Glyph;
            // In ems, so the extra width of bold is scaled along with the advance.
            const float advance = glyph.Advance + (style.Bold ? BoldWidening : 0);
            _result.Pieces.push_back(
                {kind, style, advance * style.Scale, glyph.Offset * style.Scale, _runFont, glyph.Id});
        }
        _run.clear();
    }

    float _baseSize;
    ShapedText _result;
    std::u32string _run;
    const Font* _runFont = nullptr;
    std::vector<Color> _colors;
    std::vector<float> _scales;
    bool _bold = false;
};

} // namespace

ShapedText ShapedText::From(std::string_view text, bool readTags, float baseSize) {
    return Shaper(baseSize).Run(Text::DecodeUtf8(text), readTags);
}

} // namespace pitfold
