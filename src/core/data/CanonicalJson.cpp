/*
 * Turns a JSON tree into one text by recursion: Write picks a writer by the kind of token, and
 * arrays and objects call it again for what they hold, all appending to the same string. Texts
 * that parse as full dates are rewritten as UTC, so different zones for one instant give one
 * spelling; member names are only escaped. The hash is taken over that finished text, and equality
 * compares the hashes.
 */
#include "core/data/CanonicalJson.h"

#include <charconv>
#include <ostream>

#include "core/io/Digest.h"
#include "core/text/Text.h"
#include "core/time/DateTime.h"

namespace pitfold::JTokenExtensions {
namespace {

constexpr int ShortPrecision = 15;
constexpr int FullPrecision = 17;
/// With the decimal point further left than this, a number gets an exponent.
constexpr int LowestPlainPoint = -3;

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (char32_t codePoint : Text::DecodeUtf8(text)) {
        if (codePoint < 0x10000) {
            units += char16_t(codePoint);
        } else {
            // The low half needs no subtraction, since 0x10000 has no bits under 0x3FF. U+1F600
            // gives 0xD83D from 0xF600 >> 10 = 0x3D, then 0xDE00 from 0x200.
            units += char16_t(0xD800 + ((codePoint - 0x10000) >> 10));
            units += char16_t(0xDC00 + (codePoint & 0x3FF));
        }
    }
    return units;
}

void WriteString(std::u16string_view text, std::string& output) {
    // The two lists run in parallel: the unit found at index i of Special is written as a
    // backslash and Escapes[i].
    constexpr std::u16string_view Special = u"\"\\\b\f\n\r\t";
    constexpr std::string_view Escapes = "\"\\bfnrt";
    output += '"';
    for (char16_t unit : text) {
        if (const size_t special = Special.find(unit); special != Special.npos)
            output += {'\\', Escapes[special]};
        else if (unit < 0x20 || unit >= 0x80)
            output += fmt::format("\\u{:04x}", int(unit));
        else
            output += char(unit);
    }
    output += '"';
}

/// Only a full "yyyy-MM-ddTHH:mm:ss", with whatever fraction and zone, counts as a date.
std::optional<DateTime> AsDate(std::string_view text) {
    constexpr size_t Shortest = 19;
    constexpr size_t Longest = 40;
    // The length test must come first, as it keeps the indexes up to 16 inside the text.
    if (text.size() < Shortest || text.size() > Longest || text[4] != '-' || text[10] != 'T' || text[16] != ':' ||
        text.find(' ') != text.npos)
        return std::nullopt;
    return DateTime::TryParse(text);
}

void WriteText(const std::string& text, std::string& output) {
    if (const std::optional<DateTime> date = AsDate(text))
        output += '"' + date->ToUniversalTime().ToString("o") + '"';
    else
        WriteString(ToUtf16(text), output);
}

void WriteCanonicalNumber(double value, std::string& output) {
    if (!std::isfinite(value)) throw std::logic_error("NaN/Infinity are not valid JSON numbers.");
    // This also catches negative zero, which would otherwise get a minus sign below.
    if (value == 0) {
        output += '0';
        return;
    }
    if (value < 0) output += '-';
    value = std::abs(value);

    int precision = ShortPrecision;
    std::string scientific = fmt::format("{:.{}e}", value, precision - 1);
    // If rounding to 15 digits carries a value near the largest double out of range, from_chars
    // leaves this 0 as it is, so the comparison fails and 17 digits, which identify every double,
    // are used.
    double readBack = 0;
    std::from_chars(scientific.data(), scientific.data() + scientific.size(), readBack);
    if (readBack != value) {
        precision = FullPrecision;
        scientific = fmt::format("{:.{}e}", value, precision - 1);
    }

    const size_t exponentAt = scientific.find('e');
    // The count of digits before the decimal point: 1234.5 is 1.2345e+03, so the point is 4 and
    // the digits "12345" become "1234.5". Zero or less means that zeros follow "0.".
    const int point = std::stoi(scientific.substr(exponentAt + 1)) + 1;
    std::string digits = scientific.substr(0, exponentAt).erase(1, 1);
    digits.erase(digits.find_last_not_of('0') + 1);

    // At 15 digits, 1e14 has its point at 15 and is written out, while 1e15 has 16 and stays
    // "1e15". At the small end 0.00012 has -3 and stays plain, and 0.000012 becomes "1.2e-5".
    if (point > precision || point < LowestPlainPoint) {
        if (digits.size() > 1) digits.insert(1, ".");
        output += fmt::format("{}e{}", digits, point - 1);
    } else if (point <= 0) {
        output += "0." + std::string(size_t(-point), '0') + digits;
    } else if (size_t(point) < digits.size()) {
        output += digits.insert(size_t(point), ".");
    } else {
        output += digits + std::string(size_t(point) - digits.size(), '0');
    }
}

void Write(const Json& token, std::string& output);

void WriteArray(const Json& array, std::string& output) {
    output += '[';
    const char* separator = "";
    for (const Json& item : array.Items()) {
        output += std::exchange(separator, ",");
        Write(item, output);
    }
    output += ']';
}

void WriteObject(const Json& object, std::string& output) {
    using Member = std::pair<std::u16string, const Json*>;
    std::vector<Member> members;
    for (const JsonMember& member : object.Members())
        members.emplace_back(ToUtf16(member.Name), &member.Value);
    // Orders names by UTF-16 unit, which is not the order of UTF-8 bytes: U+1F600 starts with
    // 0xD83D and so comes before U+FFFD. Another order here would change the hashes.
    std::ranges::sort(members, {}, &Member::first);

    output += '{';
    const char* separator = "";
    for (const auto& [name, value] : members) {
        output += std::exchange(separator, ",");
        WriteString(name, output);
        output += ':';
        Write(*value, output);
    }
    output += '}';
}

void Write(const Json& token, std::string& output) {
    if (token.IsObject())
        WriteObject(token, output);
    else if (token.IsArray())
        WriteArray(token, output);
    else if (token.IsString())
        WriteText(token.AsString(), output);
    else if (token.IsReal())
        WriteCanonicalNumber(token.AsDouble(), output);
    else
        output += token.Dump();
}

} // namespace

std::string GetCanonicalString(const Json& token) {
    std::string text;
    Write(token, text);
    return text;
}

void WriteCanonical(const Json& token, std::ostream& output) {
    // The text is complete before the stream is touched, so a number that throws leaves no partial
    // output.
    output << GetCanonicalString(token);
}

std::pair<std::string, std::string> GetCanonicalJsonAndHash(const Json& token) {
    std::string text = GetCanonicalString(token);
    std::string hash = Digest::Sha256Hex(text);
    return {std::move(text), std::move(hash)};
}

std::string GetCanonicalHash(const Json& token) {
    return GetCanonicalJsonAndHash(token).second;
}

bool CanonicallyEqual(const Json& a, const Json& b) {
    // One and the same object is equal without being written, so a number that is not finite
    // throws only when two different objects are compared.
    return &a == &b || GetCanonicalHash(a) == GetCanonicalHash(b);
}

} // namespace pitfold::JTokenExtensions
