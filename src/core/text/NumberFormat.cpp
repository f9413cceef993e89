/*
 * Formats numbers by way of their decimal digits. Format turns the value into a Decimal,
 * ReadPattern turns the pattern into a Layout, and Render rounds the one and lays it out by the
 * other. General patterns and hexadecimal integers are printed directly instead. Round stands
 * apart: it works on the binary value and has its own rule for halves.
 */
#include "core/text/NumberFormat.h"

#include <charconv>

namespace pitfold::NumberFormat {
namespace {

/// A number as decimal digits, so that rounding sees 2.675 as it is written and not as it is stored.
struct Decimal {
    bool isNegative = false;
    std::string digits;
    /// How many of the digits come before the point. It may lie outside them.
    int point = 0;

    // Places outside the digits read as zero, so callers need no padding: 0.05 has digits "5" and
    // point -1, where index -1 gives '0' and index 0 gives '5'.
    char DigitAt(int index) const { return index >= 0 && index < int(digits.size()) ? digits[index] : '0'; }

    void RoundTo(int decimals) {
        // 2.675 to two decimals has point 1, so three digits are kept, the next is a 5, and 267
        // becomes 268.
        const int kept = point + decimals;
        const bool roundsUp = DigitAt(kept) >= '5';
        digits.resize(size_t(std::max(kept, 0)), '0');
        if (!roundsUp) return;
        for (int i = kept - 1; i >= 0; --i) {
            if (digits[i]++ != '9') return;
            digits[i] = '0';
        }
        // The carry ran off the front: 9.99 to one decimal goes from 99 to 00, then to 100 with
        // the point at 2, which is 10.0.
        digits.insert(0, "1");
        ++point;
    }
};

struct Layout {
    int minWholeDigits = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool groupsThousands = false;
    bool isPercent = false;
    std::string_view prefix;
    std::string_view suffix;
};

/// From the form "-1.25e+03".
Decimal FromScientific(std::string_view text) {
    Decimal number{.isNegative = text.starts_with('-')};
    const size_t exponentAt = text.find('e');
    for (char character : text.substr(0, exponentAt))
        if (character >= '0' && character <= '9') number.digits += character;
    // The exponent counts from behind the first digit, the point from before it: 1.25e+03 gives
    // digits 125 and point 4.
    number.point = std::stoi(std::string(text.substr(exponentAt + 1))) + 1;
    return number;
}

Layout ReadPicture(std::string_view picture) {
    // No whole digit is required until a '0' asks for one, so "#.#" shows 0.5 as ".5".
    Layout layout{.minWholeDigits = 0, .isPercent = picture.find('%') != picture.npos};
    const size_t first = std::min(picture.find_first_of("0#."), picture.size());
    const size_t end = std::min(picture.find_first_not_of("0#.,", first), picture.size());
    layout.prefix = picture.substr(0, first);
    layout.suffix = picture.substr(end);
    bool isAfterPoint = false;
    for (char symbol : picture.substr(first, end - first)) {
        // A '0' after the point makes the decimals before it required too: "0.0#" shows one or
        // two, "0.#0" exactly two.
        if (symbol == '.')
            isAfterPoint = true;
        else if (symbol == ',')
            layout.groupsThousands = true;
        else if (isAfterPoint && symbol == '0')
            layout.minDecimals = ++layout.maxDecimals;
        else if (isAfterPoint)
            ++layout.maxDecimals;
        else if (symbol == '0')
            ++layout.minWholeDigits;
    }
    return layout;
}

/// The number after a pattern's letter; nothing when the pattern is a picture.
std::optional<int> PrecisionOf(std::string_view pattern, int fallback) {
    // The first character is not looked at, so the picture "00" passes here, and the default case
    // of ReadPattern sends it to ReadPicture.
    if (pattern.size() > 3 || pattern.find_first_not_of("0123456789", 1) != pattern.npos) return {};
    return pattern.size() > 1 ? std::stoi(std::string(pattern.substr(1))) : fallback;
}

Layout ReadPattern(std::string_view pattern) {
    const std::optional<int> decimals = PrecisionOf(pattern, 2);
    if (!decimals) return ReadPicture(pattern);
    switch (pattern.front()) {
    case 'D':
    case 'd': return {.minWholeDigits = std::max(1, *PrecisionOf(pattern, 1))};
    case 'F':
    case 'f': return {1, *decimals, *decimals};
    case 'N':
    case 'n': return {1, *decimals, *decimals, true};
    case 'P':
    case 'p': return {1, *decimals, *decimals, true, true, "", " %"};
    default: return ReadPicture(pattern);
    }
}

std::string Render(Decimal number, const Layout& layout) {
    if (layout.isPercent) number.point += 2;
    number.RoundTo(layout.maxDecimals);
    const size_t firstNonZero = number.digits.find_first_not_of('0');
    // Judged after rounding, so -0.004 with two decimals shows as "0.00", without a minus.
    const bool isZero = firstNonZero == std::string::npos;

    std::string text = number.isNegative && !isZero ? "-" : "";
    text += layout.prefix;
    const int wholeDigits = std::max(isZero ? 0 : number.point - int(firstNonZero), layout.minWholeDigits);
    for (int place = wholeDigits; place > 0; --place) {
        text += number.DigitAt(number.point - place);
        // `place` counts down towards the point, so 1234567 gets its commas after places 7 and 4.
        if (layout.groupsThousands && place > 1 && place % 3 == 1) text += ',';
    }
    int decimals = layout.maxDecimals;
    while (decimals > layout.minDecimals && number.DigitAt(number.point + decimals - 1) == '0')
        --decimals;
    if (decimals > 0) text += '.';
    for (int place = 0; place < decimals; ++place)
        text += number.DigitAt(number.point + place);
    return text.append(layout.suffix);
}

bool IsGeneral(std::string_view pattern) {
    return pattern.empty() || pattern == "G" || pattern == "R";
}

template <class Real>
std::string FormatReal(Real value, std::string_view pattern) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (IsGeneral(pattern)) return value == 0 ? "0" : fmt::format("{}", value);
    char buffer[32];
    // These are the shortest digits that read back as the same `Real`, so a float must not be
    // widened first: 0.1f gives 1e-01.
    const char* end = std::to_chars(buffer, std::end(buffer), value, std::chars_format::scientific).ptr;
    return Render(FromScientific({buffer, end}), ReadPattern(pattern));
}

} // namespace

std::string Format(int64_t value, std::string_view pattern) {
    const std::string plain = std::to_string(value);
    if (IsGeneral(pattern)) return plain;
    if (const std::optional<int> width = PrecisionOf(pattern, 1)) {
        // The cast shows a negative value as 64-bit two's complement, so -1 gives sixteen F's.
        if (pattern.front() == 'X') return fmt::format("{:0{}X}", uint64_t(value), *width);
        if (pattern.front() == 'x') return fmt::format("{:0{}x}", uint64_t(value), *width);
    }
    // The sign is cut from the text, since the smallest int64_t cannot be negated.
    const std::string digits = plain.substr(value < 0 ? 1 : 0);
    return Render({value < 0, digits, int(digits.size())}, ReadPattern(pattern));
}

std::string Format(double value, std::string_view pattern) {
    return FormatReal(value, pattern);
}
std::string Format(float value, std::string_view pattern) {
    return FormatReal(value, pattern);
}

double Round(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::nearbyint(value * scale) / scale;
    // A scale or product too large for a double ends in infinity or NaN, and the value then comes
    // back unrounded.
    return std::isfinite(rounded) ? rounded : value;
}

} // namespace pitfold::NumberFormat
