#pragma once

#include "core/data/Fields.h"

namespace pitfold {

struct ExternSource {
    /// Of the provider.
    std::string Name;
    std::string Path;

    void Describe(Fields& fields);
};

enum class ExpansionMode { Replace, Merge };
ENUM_NAMES(ExpansionMode, Replace, Merge)

enum class MergeConflictStrategy { KeepOriginal, Override };
PITFOLD_DECLARE_VALUE(MergeConflictStrategy);

struct ExpansionSettings {
    ExpansionMode Mode = ExpansionMode::Replace;
    MergeConflictStrategy ConflictResolutionStrategy = MergeConflictStrategy::KeepOriginal;

    void Describe(Fields& fields);
};

/// What one "$extern" asks for, and where in the document it stands.
struct Expansion {
    /// A member's name, or an item's index.
    using Step = std::variant<std::string, size_t>;

    /// From the root to the object that holds the "$extern".
    std::vector<Step> Path;
    /// Tried in order.
    std::vector<ExternSource> Sources;
    pitfold::ExpansionSettings ExpansionSettings;

    /// "packs[2].levels"
    std::string JsonPath() const;
    void Describe(Fields& fields);
};

namespace ConfigExpander {

/// In document order.
std::vector<Expansion> GetExpansions(const Json& input);
/// Puts `replacement` in. Merging into an array moves its items, so the paths of `later` are kept in step.
void Expand(Json& input, const Expansion& expansion, Json replacement, std::span<Expansion> later = {});

} // namespace ConfigExpander

} // namespace pitfold
