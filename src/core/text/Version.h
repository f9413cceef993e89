#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/Fields.h"

namespace pitfold {

/// Two to four numbers with dots between them. A missing part is -1, so "1.2" is older than "1.2.0".
struct Version {
    int Major = 0;
    int Minor = 0;
    int Build = -1;
    int Revision = -1;

    static std::optional<Version> TryParse(std::string_view text);
    /// Throws `std::invalid_argument` where `TryParse` gives nothing.
    static Version Parse(std::string_view text);

    std::string ToString() const;
    auto operator<=>(const Version&) const = default;
};

PITFOLD_DECLARE_VALUE(Version);

} // namespace pitfold
