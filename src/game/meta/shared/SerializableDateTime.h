#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

/// A date and time that is saved as its round-trip text. Two of them are equal when their texts are.
struct SerializableDateTime {
    SerializableDateTime() = default;
    explicit SerializableDateTime(std::string text) : SerializedValue(std::move(text)) {}
    SerializableDateTime(DateTime value) : SerializedValue(Serialize(value)) {}

    static std::string Serialize(DateTime value) { return value.ToString("o"); }
    /// The empty date for a text that is not one.
    static DateTime Deserialize(std::string_view text) { return DateTime::TryParse(text).value_or(DateTime()); }

    /// Reading also repairs a text that is not a date.
    DateTime Value() const {
        if (!DateTime::TryParse(SerializedValue)) SerializedValue = Serialize({});
        return Deserialize(SerializedValue);
    }
    void SetValue(DateTime value) { SerializedValue = Serialize(value); }

    bool operator==(const SerializableDateTime&) const = default;
    bool operator==(DateTime other) const { return Value() == other; }
    void Describe(Fields& fields) { fields("SerializedValue", SerializedValue); }

    mutable std::string SerializedValue;
};

} // namespace pitfold
