#include "game/levelplay/balance/DynamicDifficultyConfig.h"

#include "game/config/tunables/DVR.h"

namespace pitfold {

void DynamicDifficultyConfig::UpdateConfiguration() {
    if (!_enableDvr) return;
    // Each on its own, so that one malformed text neither stops the boot nor keeps the others from being read.
    const auto follow = [this](auto& variable, auto update) {
        Log::Guarded([&] { variable.Subscribe(this, std::bind_front(update, this)); });
    };
    follow(DVR::DynamicDifficultyEnabled(), &DynamicDifficultyConfig::UpdateEnabled);
    follow(DVR::DynamicDifficultyBrackets(), &DynamicDifficultyConfig::UpdateBrackets);
    follow(DVR::DynamicDifficultyTiers(), &DynamicDifficultyConfig::UpdateTiers);
}

void DynamicDifficultyConfig::UpdateBrackets(const std::string& json) {
    if (json.empty()) return;
    DifficultyBrackets = FromJson<pitfold::DifficultyBrackets>(Json::Parse(json, "DYNAMIC_DIFFICULTY_BRACKETS"));
}

void DynamicDifficultyConfig::UpdateTiers(const std::string& json) {
    if (json.empty()) return;
    DifficultyTiers = FromJson<std::vector<DifficultyTier>>(Json::Parse(json, "DYNAMIC_DIFFICULTY_TIERS"));
}

} // namespace pitfold
