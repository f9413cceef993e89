#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pitfold {

/// Reads the pieces of a date or a time span from the front of a text. White space around the text is dropped.
class TimeScanner {
public:
    explicit TimeScanner(std::string_view text);

    bool AtEnd() const { return _rest.empty(); }
    /// These consume nothing when they give false.
    bool Take(char character);
    bool Take(std::string_view word);
    bool Number(size_t minDigits, size_t maxDigits, int& value);
    /// The digits after a decimal point, as ticks.
    bool Fraction(int64_t& ticks);

private:
    size_t DigitsAhead() const;

    std::string_view _rest;
};

/// Gives the text for a run of one letter, or nothing when the letter stands for itself.
using TimePatternPart = std::function<std::optional<std::string>(char letter, size_t count)>;
std::string ExpandTimePattern(std::string_view pattern, const TimePatternPart& part);

} // namespace pitfold
