#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pitfold {

class EnumTable {
public:
    struct Entry {
        std::string Name;
        int64_t Value;
    };

    template <class Enum>
    EnumTable(std::string_view commaSeparatedNames, std::initializer_list<Enum> values) {
        for (Enum value : values)
            Add(commaSeparatedNames, int64_t(value));
    }

    const std::vector<Entry>& Entries() const { return _entries; }
    /// The number as text when it has no name.
    std::string NameOf(int64_t value) const;
    /// A name, in any case, or a number.
    std::optional<int64_t> Parse(std::string_view text) const;

private:
    void Add(std::string_view& remainingNames, int64_t value);

    std::vector<Entry> _entries;
};

#define PITFOLD_ENUM_TABLE(Type, ...)                                                                                  \
    {                                                                                                                  \
        using enum Type;                                                                                               \
        static const ::pitfold::EnumTable table(#__VA_ARGS__, {__VA_ARGS__});                                          \
        return table;                                                                                                  \
    }

/// Gives an enumeration its names, next to it at namespace scope: `ENUM_NAMES(Side, Left, Right)`.
#define ENUM_NAMES(Type, ...)                                                                                          \
    [[maybe_unused]] inline const ::pitfold::EnumTable& EnumTableOf(Type) PITFOLD_ENUM_TABLE(Type, __VA_ARGS__)

/// For an enumeration that keeps growing: a header that needs only the type declares it opaquely (`enum class Kind;`)
/// beside `ENUM_NAMES_ELSEWHERE(Kind)`, and one .cpp gives the names with `ENUM_NAMES_OUT_OF_LINE`. Then a new value
/// recompiles only the files that name values, and the type is read and written by name everywhere.
#define ENUM_NAMES_ELSEWHERE(Type) const ::pitfold::EnumTable& EnumTableOf(Type);
#define ENUM_NAMES_OUT_OF_LINE(Type, ...)                                                                              \
    const ::pitfold::EnumTable& EnumTableOf(Type) PITFOLD_ENUM_TABLE(Type, __VA_ARGS__)

template <class Enum>
concept NamedEnum = std::is_enum_v<Enum> && requires(Enum value) { EnumTableOf(value); };

template <NamedEnum Enum>
std::string EnumName(Enum value) {
    return EnumTableOf(value).NameOf(int64_t(value));
}

template <NamedEnum Enum>
std::optional<Enum> ParseEnum(std::string_view text) {
    std::optional<int64_t> value = EnumTableOf(Enum{}).Parse(text);
    return value ? std::optional(Enum(*value)) : std::nullopt;
}

template <NamedEnum Enum>
std::vector<Enum> EnumValues() {
    std::vector<Enum> values;
    for (const EnumTable::Entry& entry : EnumTableOf(Enum{}).Entries())
        values.push_back(Enum(entry.Value));
    return values;
}

} // namespace pitfold
