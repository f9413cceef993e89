/*
 * Parses packed integers, converts keys between naming styles and checks web addresses. The
 * conversions go byte by byte through the ASCII helpers, which leave any other byte as it is, so
 * UTF-8 characters come through whole. `ToCamelCase` is `ToPascalCase` with its first letter
 * lowered.
 */
#include "game/util/StringExtensions.h"

#include "core/text/Text.h"
#include "platform/http/Uri.h"

namespace pitfold::StringExtensions {
namespace {

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSeparator(char c) {
    return c == ' ' || c == '-' || c == '_';
}
char Upper(char c) {
    return IsLower(c) ? char(c - 'a' + 'A') : c;
}
char Lower(char c) {
    return IsUpper(c) ? char(c - 'A' + 'a') : c;
}

} // namespace

std::vector<int> GetIntArrayFromUnderscoreSeparatedValues(std::string_view str) {
    std::vector<int> values;
    // An empty text is a valid empty list, so nothing is logged for it.
    if (str.empty()) return values;
    for (const std::string& piece : Text::Split(str, '_')) {
        const std::optional<int> value = Text::ParseInt(piece);
        if (!value) {
            Log::Error("Error obtaining int array from \"{}\". Exception: \"{}\" is not an integer.", str, piece);
            return {};
        }
        values.push_back(*value);
    }
    return values;
}

std::string ToSnakeCase(std::string_view str, bool upperCase) {
    std::string result;
    char previous = 0;
    for (char c : str) {
        // Only a capital after a small letter or a digit starts a new word: "Level2Boss" gives
        // "level2_boss". `previous` keeps the input's case, since the output's has already been
        // changed.
        if (IsUpper(c) && (IsLower(previous) || IsDigit(previous))) result += '_';
        result += upperCase ? Upper(c) : Lower(c);
        previous = c;
    }
    return result;
}

std::string ToPascalCase(std::string_view message) {
    // A text already in this form is returned as it is, because the loop below lowers capitals
    // inside a word and would make "MaxHealth" into "Maxhealth". "MAX_HEALTH" fails the test and
    // gives "MaxHealth".
    const bool isPascalCase = !message.empty() && IsUpper(message.front()) && std::ranges::any_of(message, IsLower) &&
                              std::ranges::none_of(message, IsSeparator);
    if (isPascalCase) return std::string(message);

    std::string result;
    bool startsWord = true;
    for (char c : message) {
        if (!IsSeparator(c)) result += startsWord ? Upper(c) : Lower(c);
        startsWord = IsSeparator(c);
    }
    return result;
}

std::string ToCamelCase(std::string_view message) {
    std::string result = ToPascalCase(message);
    if (!result.empty()) result.front() = Lower(result.front());
    return result;
}

bool IsValidUrl(std::string_view url) {
    const std::optional<Uri> uri = Uri::TryParse(url);
    return uri && (uri->Scheme == "http" || uri->Scheme == "https");
}

} // namespace pitfold::StringExtensions
