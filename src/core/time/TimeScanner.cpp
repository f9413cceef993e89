/*
 * Reads text by shortening `_rest`, a view of what is still unread, so the text must outlive the
 * scanner. Leftover characters are no error here: a caller has to check `AtEnd` itself.
 * `ExpandTimePattern` goes the other way, from pattern to text, and asks `part` about each run of
 * an unquoted character.
 */
#include "core/time/TimeScanner.h"

#include "core/time/TimeSpan.h"

namespace pitfold {

TimeScanner::TimeScanner(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first != text.npos) _rest = text.substr(first, text.find_last_not_of(blanks) + 1 - first);
}

bool TimeScanner::Take(char character) {
    return Take(std::string_view(&character, 1));
}

bool TimeScanner::Take(std::string_view word) {
    if (!_rest.starts_with(word)) return false;
    _rest.remove_prefix(word.size());
    return true;
}

size_t TimeScanner::DigitsAhead() const {
    return std::min(_rest.find_first_not_of("0123456789"), _rest.size());
}

bool TimeScanner::Number(size_t minDigits, size_t maxDigits, int& value) {
    // Digits beyond `maxDigits` stay unread: "123" with at most 2 gives 12 and leaves "3". More
    // than 9 digits could overflow the `int`.
    const size_t count = std::min(DigitsAhead(), maxDigits);
    if (count < minDigits) return false;
    value = 0;
    for (char digit : _rest.substr(0, count))
        value = value * 10 + (digit - '0');
    _rest.remove_prefix(count);
    return true;
}

bool TimeScanner::Fraction(int64_t& ticks) {
    const size_t count = DigitsAhead();
    ticks = 0;
    int64_t weight = TimeSpan::TicksPerSecond;
    for (char digit : _rest.substr(0, count)) {
        // "25" gives 2 * 1,000,000 + 5 * 100,000 = 2,500,000 ticks. From the eighth digit on the
        // weight is 0, so digits are consumed but add nothing.
        weight /= 10;
        ticks += weight * (digit - '0');
    }
    _rest.remove_prefix(count);
    return count > 0;
}

std::string ExpandTimePattern(std::string_view pattern, const TimePatternPart& part) {
    std::string text;
    while (!pattern.empty()) {
        const char letter = pattern.front();
        size_t used = std::min(pattern.find_first_not_of(letter), pattern.size());
        if (letter == '\\') {
            text += pattern.substr(1, 1);
            used = 2;
        } else if (letter == '\'' || letter == '"') {
            // An unclosed quote takes the rest of the pattern; `used` then passes the end, which
            // the `min` below catches.
            const size_t closing = std::min(pattern.find(letter, 1), pattern.size());
            text += pattern.substr(1, closing - 1);
            used = closing + 1;
        } else {
            text += part(letter, used).value_or(std::string(used, letter));
        }
        pattern.remove_prefix(std::min(used, pattern.size()));
    }
    return text;
}

} // namespace pitfold
