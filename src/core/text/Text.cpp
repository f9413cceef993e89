/*
 * Splits, trims, pads, converts and formats UTF-8 text. Code that must know characters goes
 * through TakeCodePoint, which takes one code point, or one byte of an ill-formed sequence, off a
 * view until it is empty; AppendUtf8 is the way back. Searching, and the trims that are given a
 * set of characters, compare bytes instead. Formatting builds on these: FormatArguments finds the
 * placeholders, and FillPlaceholder parses, calls the argument and pads.
 */
#include "core/text/Text.h"

#include <charconv>

namespace pitfold::Text {
namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr char32_t MaxCodePoint = 0x10FFFF;

// Surrogates, 0xD800 to 0xDFFF, are halves of UTF-16 pairs and may not be encoded by themselves.
bool IsScalarValue(char32_t codePoint) {
    return codePoint <= MaxCodePoint && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

/// Takes one code point off the front; for an invalid sequence one byte, and gives nothing.
std::optional<char32_t> TakeCodePoint(std::string_view& text) {
    // Indexed by sequence length. A smaller result is an overlong form, such as C0 80 for U+0000,
    // and is refused.
    constexpr char32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    // The front is read unchecked, so `text` must not be empty.
    const auto lead = uint8_t(text.front());
    const std::string_view sequence = text;
    // The other bytes go only once the sequence has proved good, so decoding resumes right behind
    // a bad lead byte.
    text.remove_prefix(1);
    if (lead < 0x80) return lead;

    // The leading ones give the length. E2 82 AC has three: the lead leaves 2, and six bits from
    // each further byte make it 0x82, then 0x20AC.
    const auto length = size_t(std::countl_one(lead));
    if (length < 2 || length > 4 || length > sequence.size()) return {};
    char32_t codePoint = lead & (0x7F >> length);
    for (char byte : sequence.substr(1, length - 1)) {
        if ((byte & 0xC0) != 0x80) return {};
        codePoint = codePoint << 6 | char32_t(byte & 0x3F);
    }
    if (codePoint < smallestOfLength[length] || !IsScalarValue(codePoint)) return {};
    text.remove_prefix(length - 1);
    return codePoint;
}

/// Every `stride`-th code point from `first` to `last` is a capital, whose small letter lies `distance` further on.
struct CaseRange {
    char32_t first, last, distance, stride;

    bool HasCapital(char32_t codePoint) const {
        // A stride of 2 fits blocks where capitals and small letters alternate: 0x100 and 0x102
        // are capitals, 0x101 is not.
        return codePoint >= first && codePoint <= last && (codePoint - first) % stride == 0;
    }
};
// Both letters of a pair take the same number of UTF-8 bytes, which EqualsIgnoreCase relies on.
// Letters outside these ranges keep their case.
constexpr CaseRange CaseRanges[] = {
    {'A', 'Z', 32, 1},     {0xC0, 0xD6, 32, 1},   {0xD8, 0xDE, 32, 1},   {0x100, 0x12E, 1, 2},
    {0x132, 0x136, 1, 2},  {0x139, 0x147, 1, 2},  {0x14A, 0x176, 1, 2},  {0x179, 0x17D, 1, 2},
    {0x391, 0x3A1, 32, 1}, {0x3A3, 0x3AB, 32, 1}, {0x400, 0x40F, 80, 1}, {0x410, 0x42F, 32, 1},
};

char32_t LowerCodePoint(char32_t codePoint) {
    for (const CaseRange& range : CaseRanges)
        if (range.HasCapital(codePoint)) return codePoint + range.distance;
    return codePoint;
}

char32_t UpperCodePoint(char32_t codePoint) {
    // Below the distance the subtraction wraps round to a huge value, which no range holds.
    for (const CaseRange& range : CaseRanges)
        if (range.HasCapital(codePoint - range.distance)) return codePoint - range.distance;
    return codePoint;
}

std::string MapCodePoints(std::string_view text, char32_t (*map)(char32_t)) {
    std::string mapped;
    mapped.reserve(text.size());
    while (!text.empty())
        AppendUtf8(mapped, map(TakeCodePoint(text).value_or(Replacement)));
    return mapped;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    const std::string trimmed = Trim(text);
    // `from_chars` takes a minus but no plus, so one plus is skipped here; "+-5" keeps its plus
    // and fails.
    const bool hasPlus = trimmed.starts_with('+') && !trimmed.starts_with("+-");
    const char* end = trimmed.data() + trimmed.size();
    Number value{};
    const auto [stop, error] = std::from_chars(trimmed.data() + (hasPlus ? 1 : 0), end, value);
    // The whole text must be used up, so "12px" gives nothing. The last test turns away "inf" and
    // "nan", which `from_chars` accepts for reals.
    if (error != std::errc() || stop != end || !std::isfinite(double(value))) return {};
    return value;
}

/// For what stands between the braces: "index[,width][:pattern]".
std::optional<std::string> FillPlaceholder(std::string_view placeholder, std::span<const FormatArgument> arguments) {
    constexpr int maxWidth = 1000;
    // The colon is looked for first, so the comma in "0:#,##0" belongs to the pattern and is not
    // taken for a width.
    const size_t colon = placeholder.find(':');
    const std::string_view head = placeholder.substr(0, colon);
    const size_t comma = head.find(',');
    const std::optional<int> index = ParseInt(head.substr(0, comma));
    const std::optional<int> width = comma == head.npos ? 0 : ParseInt(head.substr(comma + 1));
    if (!index || *index < 0 || size_t(*index) >= arguments.size()) return {};
    if (!width || *width < -maxWidth || *width > maxWidth) return {};

    const std::string text = arguments[*index](colon == placeholder.npos ? "" : placeholder.substr(colon + 1));
    // With "ab", a width of 4 puts two spaces in front and -4 puts them behind. The limit above
    // also keeps the negation from overflowing.
    return *width < 0 ? PadRight(text, size_t(-*width)) : PadLeft(text, size_t(*width));
}

} // namespace

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
    return Split(text, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options) {
    std::vector<std::string> pieces;
    while (true) {
        // An empty separator counts as not found, so the whole text comes back as one piece.
        const size_t end = separator.empty() ? text.npos : text.find(separator);
        std::string piece(text.substr(0, end));
        // Trimmed before the test for emptiness, so a piece of nothing but blanks is dropped too.
        if (options == SplitOptions::TrimAndRemoveEmpty) piece = Trim(piece);
        if (options == SplitOptions::None || !piece.empty()) pieces.push_back(std::move(piece));
        if (end == text.npos) return pieces;
        text.remove_prefix(end + separator.size());
    }
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // What is put in is not searched again, so replacing "a" with "aa" ends after one pass.
    return Join(to, Split(text, from));
}

std::string Trim(std::string_view text) {
    const char* begin = nullptr;
    const char* end = nullptr;
    while (!text.empty()) {
        const char* start = text.data();
        // Walked from the front, since white space may take several bytes; `end` moves only past
        // characters to keep. An invalid byte is not white space and stays as it was.
        if (IsWhiteSpace(TakeCodePoint(text).value_or(Replacement))) continue;
        if (!begin) begin = start;
        end = text.data();
    }
    return begin ? std::string(begin, end) : std::string();
}

std::string Trim(std::string_view text, std::string_view characters) {
    return TrimStart(TrimEnd(text, characters), characters);
}

std::string TrimStart(std::string_view text, std::string_view characters) {
    // When there is nothing else in the text, npos is cut down to the size and the result is
    // empty.
    return std::string(text.substr(std::min(text.find_first_not_of(characters), text.size())));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
    // When nothing is to be kept, npos + 1 wraps to 0 and the result is empty.
    return std::string(text.substr(0, text.find_last_not_of(characters) + 1));
}

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

std::string PadLeft(std::string_view text, size_t length, char padding) {
    // Widths count code points, not bytes. The min keeps the difference from wrapping when the
    // text is already longer.
    return std::string(length - std::min(length, Length(text)), padding).append(text);
}

std::string PadRight(std::string_view text, size_t length, char padding) {
    return std::string(text).append(length - std::min(length, Length(text)), padding);
}

std::string ToLower(std::string_view text) {
    return MapCodePoints(text, LowerCodePoint);
}
std::string ToUpper(std::string_view text) {
    return MapCodePoints(text, UpperCodePoint);
}
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Changing case keeps the byte length of well-formed text, so a different size settles it
    // early.
    return a.size() == b.size() && ToLower(a) == ToLower(b);
}
bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return Contains(ToLower(text), ToLower(part));
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return ToLower(text).starts_with(ToLower(prefix));
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return ToLower(text).ends_with(ToLower(suffix));
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string codePoints;
    while (!text.empty())
        codePoints += TakeCodePoint(text).value_or(Replacement);
    return codePoints;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string text;
    for (char32_t codePoint : codePoints)
        AppendUtf8(text, codePoint);
    return text;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    if (!IsScalarValue(codePoint)) codePoint = Replacement;
    if (codePoint < 0x80) return text.push_back(char(codePoint));
    const int trailing = 1 + int(codePoint >= 0x800) + int(codePoint >= 0x10000);
    // The shift leaves the length marker in the low byte. For 0x20AC, with two trailing bytes,
    // that is E0, joined with 2 to make E2; 82 and AC follow.
    text += char(0xFF80 >> trailing | codePoint >> 6 * trailing);
    for (int i = trailing - 1; i >= 0; --i)
        text += char(0x80 | (codePoint >> 6 * i & 0x3F));
}

bool IsValidUtf8(std::string_view text) {
    // Asks whether a code point came, not what it is, so U+0000 is valid.
    while (!text.empty())
        if (!TakeCodePoint(text)) return false;
    return true;
}

bool IsWhiteSpace(char32_t codePoint) {
    constexpr std::u32string_view others = U" \x85\xA0\x1680\x2028\x2029\x202F\x205F\x3000";
    return (codePoint >= '\t' && codePoint <= '\r') || (codePoint >= 0x2000 && codePoint <= 0x200A) ||
           others.find(codePoint) != others.npos;
}

size_t Length(std::string_view text) {
    size_t length = 0;
    for (; !text.empty(); ++length)
        TakeCodePoint(text);
    return length;
}

std::string Truncate(std::string_view text, size_t maxCodePoints) {
    std::string_view rest = text;
    for (size_t i = 0; i < maxCodePoints && !rest.empty(); ++i)
        TakeCodePoint(rest);
    // Cut from the original bytes where a code point ends, so no character is split and invalid
    // bytes stay as they were.
    return std::string(text.substr(0, text.size() - rest.size()));
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}
std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseNumber<int64_t>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
    const std::string word = ToLower(Trim(text));
    if (word != "true" && word != "false") return {};
    return word == "true";
}

std::string UrlEncode(std::string_view text) {
    std::string encoded;
    // Goes byte by byte, so "é" becomes %C3%A9; a space becomes %20.
    for (char c : text) {
        const bool isPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             Contains("-_.~", std::string_view(&c, 1));
        encoded += isPlain ? std::string(1, c) : fmt::format("%{:02X}", uint8_t(c));
    }
    return encoded;
}

std::string UrlDecode(std::string_view text) {
    std::string decoded;
    while (!text.empty()) {
        uint8_t byte = 0;
        // The parse must reach the end of both digits, so "%4G" is copied as it stands, as is a
        // "%" with fewer than two characters behind it.
        const bool isEscape = text.front() == '%' && text.size() >= 3 &&
                              std::from_chars(text.data() + 1, text.data() + 3, byte, 16).ptr == text.data() + 3;
        decoded += isEscape ? char(byte) : text.front();
        text.remove_prefix(isEscape ? 3 : 1);
    }
    return decoded;
}

std::string FormatArguments(std::string_view pattern, std::span<const FormatArgument> arguments) {
    std::string text;
    while (!pattern.empty()) {
        // Doubled braces are settled first, so "{{0}}" gives "{0}" and fills nothing.
        const bool isDoubled = pattern.starts_with("{{") || pattern.starts_with("}}");
        const size_t closing = !isDoubled && pattern.front() == '{' ? pattern.find('}') : pattern.npos;
        const std::optional<std::string> filled =
            closing == pattern.npos ? std::nullopt : FillPlaceholder(pattern.substr(1, closing - 1), arguments);
        if (filled) {
            text += *filled;
            pattern.remove_prefix(closing + 1);
        } else {
            // When a placeholder cannot be filled, only its brace is copied and the scan goes on
            // behind it: "{x{0}" with the argument "a" gives "{xa".
            text += pattern.front();
            pattern.remove_prefix(isDoubled ? 2 : 1);
        }
    }
    return text;
}

std::string FormatList(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::vector<FormatArgument> formatters;
    // The formatters refer to the strings in `arguments` and ignore a placeholder's pattern, so
    // "{0:F2}" inserts the string as it is.
    for (const std::string& argument : arguments)
        formatters.emplace_back([&argument](auto) { return argument; });
    return FormatArguments(pattern, formatters);
}

} // namespace pitfold::Text
