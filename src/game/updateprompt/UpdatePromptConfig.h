#pragma once

#include <optional>
#include <string>

namespace pitfold {

class Fields;

/// The remote settings of the update prompt.
struct UpdatePromptConfig {
    void Describe(Fields& fields);

    bool enabled = false;
    /// Older versions get the prompt that cannot be dismissed.
    std::string requiredVersion;
    std::string recommendedVersion;
    /// Application starts from one soft prompt to the next.
    int intensity = 0;
};

namespace UpdatePromptConfigProvider {
/// Nothing, and logged, when the remote text is empty or unreadable.
std::optional<UpdatePromptConfig> GetConfig();
} // namespace UpdatePromptConfigProvider

} // namespace pitfold
