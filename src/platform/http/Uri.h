#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pitfold {

/// An absolute address, taken apart. Nothing is percent-decoded.
struct Uri {
    /// Nothing for a relative address, or one with white space or control characters in it.
    static std::optional<Uri> TryParse(std::string_view text);
    /// Throws `std::invalid_argument` where `TryParse` gives nothing.
    static Uri Parse(std::string_view text);

    /// "scheme://host[:port]"
    std::string Origin() const;
    /// Without the fragment, which is never sent.
    std::string ToString() const;

    /// The scheme and the host are in lower case.
    std::string Scheme;
    std::string Host;
    std::optional<int> Port;
    std::string Path;
    /// Without the "?".
    std::string Query;
};

} // namespace pitfold
