#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Enum.h"
#include "core/text/NumberFormat.h"

/// Helpers for UTF-8 text. None of them depends on the locale.
namespace pitfold::Text {

enum class SplitOptions { None, RemoveEmpty, TrimAndRemoveEmpty };

/// Empty text gives one empty piece, unless empty pieces are removed.
std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = SplitOptions::None);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               SplitOptions options = SplitOptions::None);
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

/// White space includes Unicode's, such as the no-break space.
std::string Trim(std::string_view text);
std::string Trim(std::string_view text, std::string_view characters);
std::string TrimStart(std::string_view text, std::string_view characters);
std::string TrimEnd(std::string_view text, std::string_view characters);
/// Empty, or nothing but white space.
bool IsBlank(std::string_view text);
std::string PadLeft(std::string_view text, size_t length, char padding = ' ');
std::string PadRight(std::string_view text, size_t length, char padding = ' ');

/// Case is known for the Latin, Greek and Cyrillic alphabets.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool Contains(std::string_view text, std::string_view part);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);

/// Each invalid byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);
void AppendUtf8(std::string& text, char32_t codePoint);
bool IsValidUtf8(std::string_view text);
bool IsWhiteSpace(char32_t codePoint);
/// In code points.
size_t Length(std::string_view text);
std::string Truncate(std::string_view text, size_t maxCodePoints);

/// The whole text must be the value, apart from white space around it.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
/// Finite numbers only.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// "true" or "false", in any case.
std::optional<bool> ParseBool(std::string_view text);

/// Percent-encodes everything but letters, digits and "-_.~".
std::string UrlEncode(std::string_view text);
std::string UrlDecode(std::string_view text);

/// A number, text, named enumeration, bool ("True", "False"), or anything with a `ToString`.
template <class T>
std::string ToString(const T& value, std::string_view pattern = {}) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return std::string(std::string_view(value));
    else if constexpr (std::same_as<T, bool>)
        return value ? "True" : "False";
    else if constexpr (std::same_as<T, char>)
        return std::string(1, value);
    else if constexpr (NamedEnum<T>)
        return EnumName(value);
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return NumberFormat::Format(int64_t(value), pattern);
    else if constexpr (std::is_floating_point_v<T>)
        return NumberFormat::Format(value, pattern);
    else if constexpr (requires { value.ToString(pattern); })
        return pattern.empty() ? value.ToString() : value.ToString(pattern);
    else if constexpr (requires { value.ToText(); })
        return value.ToText();
    else if constexpr (requires { value.has_value(); })
        return value ? Text::ToString(*value, pattern) : std::string();
    else
        return value.ToString();
}

template <class List>
std::string Join(std::string_view separator, const List& items) {
    std::string joined;
    std::string_view lead;
    for (const auto& item : items) {
        joined.append(lead).append(Text::ToString(item));
        lead = separator;
    }
    return joined;
}

/// Gives an argument's text under the pattern that follows its colon.
using FormatArgument = std::function<std::string(std::string_view pattern)>;
std::string FormatArguments(std::string_view pattern, std::span<const FormatArgument> arguments);
std::string FormatList(std::string_view pattern, const std::vector<std::string>& arguments);

/// Fills in "{0}", "{1:00}" and "{2,5}"; "{{" and "}}" are braces. A placeholder with no argument stays as it is.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... values) {
    const std::vector<FormatArgument> arguments{
        FormatArgument([&values](std::string_view format) { return Text::ToString(values, format); })...};
    return FormatArguments(pattern, arguments);
}

} // namespace pitfold::Text
