#pragma once

#include "core/object/Object.h"
#include "game/levelcontent/spawn/DifficultyTier.h"
#include "game/levelplay/balance/DifficultyBrackets.h"

namespace pitfold {

/// The brackets and tiers in force. An empty text keeps what is there; a malformed one does too, and throws.
class DynamicDifficultyConfig : public Object {
public:
    explicit DynamicDifficultyConfig(bool enableDvr) : _enableDvr(enableDvr) {}

    /// Starts following the remote variables, if this configuration was made to.
    void UpdateConfiguration();
    void UpdateEnabled(bool enabled) { Enabled = enabled; }
    void UpdateBrackets(const std::string& json);
    void UpdateTiers(const std::string& json);

    bool Enabled = false;
    pitfold::DifficultyBrackets DifficultyBrackets;
    /// By increasing id, without the neutral tier.
    std::vector<DifficultyTier> DifficultyTiers;

private:
    bool _enableDvr;
};

} // namespace pitfold
