/*
 * Reads star thresholds from JSON and looks them up in two steps: first the pack's entry, by exact
 * id or by containment, then the level type within it. Either step can come up empty, which tells
 * the caller to use the legacy calculation. Parsing hands out a configuration only if it holds at
 * least one pack.
 */
#include "game/levelplay/balance/StarThresholdsConfig.h"

#include "core/text/Text.h"

namespace pitfold {

// The JSON keys differ from the member names, so a renamed member must keep its string.
void StarThresholdsData::Describe(Fields& fields) {
    fields("2_star_pct", TwoStarThreshold);
    fields("3_star_pct", ThreeStarThreshold);
}

void PackStarThresholds::Describe(Fields& fields) {
    fields("performContainCheck", PerformContainCheck);
    fields("normal", Normal);
    fields("hard", Hard);
    fields("extrahard", ExtraHard);
}

std::optional<StarThresholdsConfig> StarThresholdsConfig::ParseFromJson(std::string_view json) {
    if (json.empty()) return std::nullopt;
    try {
        StarThresholdsConfig config;
        ReadJson(Json::Parse(json), config._packConfigs);
        // Valid JSON without packs ends in the same empty result as malformed text, but without an
        // error in the log.
        if (!config._packConfigs.empty()) return config;
    } catch (const JsonError& error) {
        Log::Error("Failed to parse StarThresholdsConfig from JSON: {}. Using legacy calculation.", error.what());
    }
    return std::nullopt;
}

std::optional<StarThresholdsData> StarThresholdsConfig::GetThresholds(const std::string& packId,
                                                                      const std::string& levelType) const {
    const PackStarThresholds* pack = FindMatchingPackConfig(packId);
    if (!pack) {
        Log::Warning("No star thresholds found for pack '{}'. Using legacy calculation.", packId);
        return std::nullopt;
    }
    const std::optional<StarThresholdsData> thresholds = GetThresholdsFromPackConfig(*pack, levelType);
    // A pack tunes the kinds of level that it names; the others, such as the lessons, keep the older count.
    if (!thresholds)
        Log::Info("No star thresholds found for level type '{}' in pack '{}'. Using legacy calculation.", levelType,
                  packId);
    return thresholds;
}

// An exact id wins over containment and does not need the flag. Otherwise the first flagged key in
// the map's order is taken, so with overlapping keys the order matters: a flagged "world" serves
// "World_12". The pointer is into this configuration and lives no longer than it.
const PackStarThresholds* StarThresholdsConfig::FindMatchingPackConfig(const std::string& packId) const {
    if (packId.empty()) return nullptr;
    if (const auto exact = _packConfigs.find(packId); exact != _packConfigs.end()) return &exact->second;
    for (const auto& [key, pack] : _packConfigs)
        if (pack.PerformContainCheck && Text::ContainsIgnoreCase(packId, key)) return &pack;
    return nullptr;
}

std::optional<StarThresholdsData> StarThresholdsConfig::GetThresholdsFromPackConfig(const PackStarThresholds& pack,
                                                                                    const std::string& levelType) {
    // Lowercased so that the type matches in any case. A known type that the pack leaves out also
    // gives an empty result, just like an unknown one.
    const std::string type = Text::ToLower(levelType);
    if (type == "normal" || type == "normalplus") return pack.Normal;
    if (type == "hard") return pack.Hard;
    if (type == "extrahard") return pack.ExtraHard;
    return std::nullopt;
}

} // namespace pitfold
