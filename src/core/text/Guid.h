#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/Fields.h"

namespace pitfold {

/// A 128-bit unique id. The default one is all zeros.
struct Guid {
    std::array<uint8_t, 16> Bytes{};

    /// From the system's secure generator, whatever the game's seed.
    static Guid NewGuid();
    /// 32 hex digits, with or without the hyphens and surrounding braces.
    static std::optional<Guid> TryParse(std::string_view text);

    bool IsEmpty() const { return *this == Guid(); }
    /// Lower case, in groups of 8-4-4-4-12; the pattern "N" leaves the hyphens out.
    std::string ToString(std::string_view pattern = {}) const;
    auto operator<=>(const Guid&) const = default;
};

PITFOLD_DECLARE_VALUE(Guid);

} // namespace pitfold
