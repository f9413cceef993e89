/*
 * Reads and writes dotted version numbers, with `TryParse` as the one reader behind both `Parse`
 * and the JSON form.
 */
#include "core/text/Version.h"

#include "core/text/Text.h"

namespace pitfold {

std::optional<Version> Version::TryParse(std::string_view text) {
    const std::vector<std::string> pieces = Text::Split(text, '.');
    // The zeros are placeholders for the two required parts, while -1 stays wherever the text ends
    // early: "1.2" gives {1, 2, -1, -1}.
    std::array<int, 4> parts{0, 0, -1, -1};
    if (pieces.size() < 2 || pieces.size() > parts.size()) return {};
    for (size_t i = 0; i < pieces.size(); ++i) {
        // A piece that is not a number becomes -1, so it fails the same test as a negative one.
        parts[i] = Text::ParseInt(pieces[i]).value_or(-1);
        if (parts[i] < 0) return {};
    }
    return Version{parts[0], parts[1], parts[2], parts[3]};
}

Version Version::Parse(std::string_view text) {
    if (const std::optional<Version> parsed = TryParse(text)) return *parsed;
    throw std::invalid_argument(fmt::format("\"{}\" is not a version.", text));
}

std::string Version::ToString() const {
    std::string text = fmt::format("{}.{}", Major, Minor);
    for (int part : {Build, Revision})
        if (part >= 0) text += fmt::format(".{}", part);
    return text;
}

void ReadValue(Reader& reader, const Json& json, Version& value) {
    const std::optional<Version> parsed = Version::TryParse(json.StringOr());
    if (!parsed) reader.FailKind(json, "a version");
    value = *parsed;
}

Json WriteValue(Writer&, const Version& value) {
    return value.ToString();
}

} // namespace pitfold
