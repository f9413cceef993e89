/*
 * Answers which theme a feature wears at this hour, and hands out that theme's assets.
 * `Initialize` files the themes by event and parses the remote schedule into rules; until it has
 * run, no feature is themed. A lookup then goes from the feature to the first rule in force, from
 * the rule to its theme, and from the theme to the asset.
 */
#include "game/ui/home/ThematicOverrideManager.h"

#include "engine/ui/Sprite.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelcontent/items/FallingItemList.h"
#include "game/ui/ScreenTunables.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {
namespace {

// A rule as the JSON spells it. The week and start date stay text here, and `ParseConfig` turns
// them into the lists that the schedule check takes.
struct ThematicOverrideConfigEntry {
    OverridableFeature featureId{};
    ThematicEvent thematicId{};
    std::string week;
    std::string startDate;

    void Describe(Fields& fields) {
        fields("featureId", featureId);
        fields("thematicId", thematicId);
        fields("week", week);
        fields("startDate", startDate);
    }
};

} // namespace

REGISTER_TYPE(TreasureHuntOverride);
REGISTER_TYPE(ThematicOverrideManager);

void ThematicOverrideEvent::Describe(Fields& fields) {
    fields("thematicEvent", thematicEvent);
}

ThematicEvent ThematicOverrideEvent::GetThematicEvent() const {
    // An unset event is still returned after the error, so `Initialize` files such a theme under
    // `Unassigned`.
    if (thematicEvent == ThematicEvent::Unassigned) Log::Error("No thematic event set for {}", Key);
    return thematicEvent;
}

void TreasureHuntOverride::Describe(Fields& fields) {
    ThematicOverrideEvent::Describe(fields);
    fields("backgroundSprite", backgroundSprite);
    fields("itemTemplatesList", itemTemplatesList);
}

std::shared_ptr<Asset> TreasureHuntOverride::GetAssetFromFeature(OverridableFeature feature,
                                                                 OverridableElement element) const {
    if (feature != OverridableFeature::TreasureHunt) return nullptr;
    if (element == OverridableElement::BackgroundSprite) return backgroundSprite.Shared();
    // Whatever is not the background gets the item list, so a new `OverridableElement` needs a
    // branch of its own above this line.
    return itemTemplatesList.Shared();
}

void ThematicOverrideManager::Describe(Fields& fields) {
    // Only the list of themes is described; the dictionary and the rules are rebuilt from it and
    // the tunables by `Initialize`.
    fields("thematicOverrides", thematicOverrides);
}

void ThematicOverrideManager::Initialize() {
    thematicOverrideDict.clear();
    for (const auto& theme : thematicOverrides)
        thematicOverrideDict[theme->GetThematicEvent()] = theme;
    try {
        // The assignment happens only when parsing succeeds, so a failure leaves the earlier rules
        // in force, or none on the first run.
        leanConfig =
            ParseConfig(ScreenTunables::ThematicOverrideConfig(*Require(ABTestManager::Instance, "the tunables")));
    } catch (const std::exception& error) {
        Log::Error("Failed to parse Thematic Override config JSON: {}", error.what());
    }
    // Raised outside the `try`, so that listeners hear of it after a failed parse too.
    OnInitialized.Raise();
}

auto ThematicOverrideManager::ParseConfig(const std::string& text) -> std::vector<LeanThematicOverrideConfig> {
    if (text.empty()) {
        Log::Info("Thematic Override config is null or empty.");
        return {};
    }
    const Json config = Json::Parse(text);
    if (config.IsNull()) {
        Log::Info("Parsed Thematic Override config returns null");
        return {};
    }
    // An empty text or a JSON null means no rules, but a document without an `entries` array is an
    // error, which `Initialize` catches and logs.
    if (!config["entries"].IsArray()) throw JsonError("it has no \"entries\"");

    std::vector<LeanThematicOverrideConfig> rules;
    for (const auto& entry : FromJson<std::vector<ThematicOverrideConfigEntry>>(config["entries"]))
        rules.push_back({entry.featureId, entry.thematicId,
                         ABTestManager::GetIntArrayFromUnderscoreSeparatedValues(entry.week),
                         EventStartDateAndDurationHelper::GetStartDatesAndDurations(entry.startDate)});
    return rules;
}

bool ThematicOverrideManager::IsFeatureOverriden(OverridableFeature feature, ThematicEvent& theme) const {
    const DateTime now = IPlayfabManager::GetSecuredDateTime();
    // Rules are tested at the start of the current hour: 14:37 counts as 14:00, so a theme comes
    // or goes only on the hour.
    const DateTime fullHour = now.Date().AddHours(now.Hour());
    const auto rule = std::ranges::find_if(leanConfig, [&](const LeanThematicOverrideConfig& rule) {
        return rule.featureId == feature && MetaEventUtils::IsEventAvailable(fullHour, rule.week, rule.startDate);
    });
    theme = rule == leanConfig.end() ? ThematicEvent::Unassigned : rule->thematicId;
    return rule != leanConfig.end();
}

std::shared_ptr<Asset> ThematicOverrideManager::FindAsset(OverridableFeature feature, OverridableElement element,
                                                          ThematicEvent& theme) const {
    // `theme` keeps the scheduled event even when no such theme is filed and the result is null;
    // `TryGetAsset` resets it then. The `contains` test also keeps `at` from throwing.
    if (!IsFeatureOverriden(feature, theme) || !thematicOverrideDict.contains(theme)) return nullptr;
    return thematicOverrideDict.at(theme)->GetAssetFromFeature(feature, element);
}

} // namespace pitfold
