/*
 * Fills and searches a list of names and values. Lookups go through the entries in order, so of
 * two names for one value the first is given back.
 */
#include "core/data/Enum.h"

#include "core/text/Text.h"

namespace pitfold {

void EnumTable::Add(std::string_view& remainingNames, int64_t value) {
    // "Left, Right" yields "Left" and leaves " Right"; the last name has no comma and ends at the
    // size.
    const size_t comma = std::min(remainingNames.find(','), remainingNames.size());
    _entries.push_back({Text::Trim(remainingNames.substr(0, comma)), value});
    remainingNames.remove_prefix(std::min(comma + 1, remainingNames.size()));
}

std::string EnumTable::NameOf(int64_t value) const {
    const auto entry = std::ranges::find(_entries, value, &Entry::Value);
    return entry != _entries.end() ? entry->Name : std::to_string(value);
}

std::optional<int64_t> EnumTable::Parse(std::string_view text) const {
    // An exact match goes first, so names that differ only in case stay distinct.
    if (const auto exact = std::ranges::find(_entries, text, &Entry::Name); exact != _entries.end())
        return exact->Value;
    for (const Entry& entry : _entries)
        if (Text::EqualsIgnoreCase(entry.Name, text)) return entry.Value;
    return Text::ParseInt64(text);
}

} // namespace pitfold
