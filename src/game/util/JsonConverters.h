#pragma once

#include "game/util/schedule/EventStartDateAndDuration.h"

// Remote configuration packs some values into short texts. Each converter here has a field type that goes through it.

namespace pitfold {

namespace detail {
int64_t ReadEnumSafely(const Json& json, const EnumTable& names, const std::type_info& type);
/// The warning of a name that is not one of the enumeration's; `value` is what it read as, if anything.
void WarnOfUnreadEnum(std::string_view text, std::optional<int64_t> value, std::string_view name);
} // namespace detail

/// Never fails: what is not a member of `T` is warned about and gives zero.
template <NamedEnum T>
struct SafeEnumConverter {
    static T Read(const Json& json) { return T(detail::ReadEnumSafely(json, EnumTableOf(T{}), typeid(T))); }
    static Json Write(T value) { return EnumName(value); }
};

/// "10_5_2". Never fails: a bad text is logged and gives an empty list.
struct StringToIntArrayConverter {
    static std::vector<int> Read(const Json& json);
    static Json Write(const std::vector<int>& values);
};

/// "1_8_48|3_8_48". A malformed text throws. Minutes are not written.
struct EventStartDateAndDurationConverter {
    static EventSchedule Read(const Json& json);
    static Json Write(const EventSchedule& windows);
};

/// A field of type `T` that `Converter` reads and writes.
template <class T, class Converter>
struct Converted {
    Converted() = default;
    Converted(T value) : Value(std::move(value)) {}
    operator const T&() const { return Value; }

    T Value{};
};

template <class T, class Converter>
void ReadValue(Reader& reader, const Json& json, Converted<T, Converter>& field) {
    try {
        field.Value = Converter::Read(json);
    } catch (const std::invalid_argument& error) {
        reader.Fail(error.what());
    }
}

template <class T, class Converter>
Json WriteValue(Writer&, const Converted<T, Converter>& field) {
    return Converter::Write(field.Value);
}

template <NamedEnum T>
using SafeEnum = Converted<T, SafeEnumConverter<T>>;
using PackedIntArray = Converted<std::vector<int>, StringToIntArrayConverter>;
using PackedSchedule = Converted<EventSchedule, EventStartDateAndDurationConverter>;

} // namespace pitfold
