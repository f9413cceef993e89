#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pitfold {

/// A way into a JSON object, such as `Policies.Ads[0]["a key"]`. The empty path is the object itself.
struct PropertyPath {
    struct Part {
        enum class Kind { Name, Index, Key };

        bool operator==(const Part&) const = default;

        Kind PartKind = Kind::Name;
        std::string Name;
        size_t Index = 0;
    };

    static std::optional<PropertyPath> TryParse(std::string_view text);

    /// Whether `full` starts with these parts and has more.
    bool IsPrefixOf(const PropertyPath& full) const;

    std::vector<Part> Parts;
    std::string Text;
};

} // namespace pitfold
