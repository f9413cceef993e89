/*
 * Makes ids and turns them into hex text and back. The JSON functions use the same TryParse and
 * ToString as other callers, so a written id reads back equal.
 */
#include "core/text/Guid.h"

#include "core/io/Digest.h"
#include "core/text/Text.h"

namespace pitfold {

Guid Guid::NewGuid() {
    Guid guid;
    std::ranges::copy(Digest::RandomBytes(guid.Bytes.size()), guid.Bytes.begin());
    // The version and variant bits of a random id.
    guid.Bytes[6] = (guid.Bytes[6] & 0x0F) | 0x40;
    // Keeps the low six bits and sets the top two to 10, so 0xFF becomes 0xBF.
    guid.Bytes[8] = (guid.Bytes[8] & 0x3F) | 0x80;
    return guid;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    // Hyphens are dropped wherever they stand, so their grouping is not checked.
    const std::optional<std::string> bytes = Digest::FromHex(Text::Replace(Text::Trim(text, "{} "), "-", ""));
    Guid guid;
    if (!bytes || bytes->size() != guid.Bytes.size()) return {};
    std::ranges::copy(*bytes, guid.Bytes.begin());
    return guid;
}

std::string Guid::ToString(std::string_view pattern) const {
    std::string text = Digest::ToHex(std::string(Bytes.begin(), Bytes.end()));
    if (pattern == "N") return text;
    // From the back, so that an insertion does not shift the positions still to come.
    for (size_t position : {20, 16, 12, 8})
        text.insert(position, "-");
    return text;
}

void ReadValue(Reader& reader, const Json& json, Guid& value) {
    const std::optional<Guid> parsed = Guid::TryParse(json.StringOr());
    if (!parsed) reader.FailKind(json, "a GUID");
    value = *parsed;
}

Json WriteValue(Writer&, const Guid& value) {
    return value.ToString();
}

} // namespace pitfold
