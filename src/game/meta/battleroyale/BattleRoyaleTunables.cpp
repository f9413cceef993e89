/*
 * Supplies the settings of the battle royale, with nothing cached here between calls. Each public
 * getter pairs a local parameter with its remote value and leaves the choice to Select or
 * SelectDocument. The schedule and the week list are then parsed from text, while the two
 * documents are returned as text. LocalParameters must be set before any getter that reads it is
 * called.
 */
#include "game/meta/battleroyale/BattleRoyaleTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"
#include "game/util/StringExtensions.h"

namespace pitfold::BattleRoyaleTunables {
namespace {

// The remote values.
Observable<std::string>& RemoteBotsConfig() {
    // A document is requested by key alone, so unlike the numbers, flags and strings it has no
    // default here.
    return DVR::Document("BATTLE_ROYALE_BOTS_CONFIG");
}
Observable<int>& RemoteCoinsShared() {
    return DVR::Int("BATTLE_ROYALE_COINS_SHARED", 10000);
}
Observable<int>& RemoteCooldown() {
    // Counted in minutes, so the default is half an hour.
    return DVR::Int("BATTLE_ROYALE_COOLDOWN", 30);
}
Observable<std::string>& RemoteDifficultyTierModifier() {
    return DVR::Document("BATTLE_ROYALE_DIFFICULTY_TIER_MODIFIER");
}
Observable<bool>& RemoteEnabled() {
    return DVR::Bool("BATTLE_ROYALE_ENABLED", true);
}
Observable<int>& RemoteMinLevel() {
    return DVR::Int("BATTLE_ROYALE_MINLEVEL", 50);
}
Observable<std::string>& RemoteStartDateAndDuration() {
    // The default has to stay in the form that ReadStartDatesAndDurations accepts, since it goes
    // through the same parsing as a remote value.
    return DVR::String("BATTLE_ROYALE_START_DATE_AND_DURATION", "1_8_23|2_8_23|3_8_23|4_8_23|5_8_23|6_8_23|7_8_23");
}
Observable<std::string>& RemoteWeekAppearance() {
    // WeekAppearance splits this text at underscores into integers, so a default must keep that
    // form.
    return DVR::String("BATTLE_ROYALE_WEEK_APPEARANCE", DVR::WeekFlags(53, 1));
}

} // namespace

using namespace tunables;

// The feature switch is tested first and wins: when it disables the feature, neither the local
// parameter nor the remote value can turn it on.
bool Enabled(const ABTestManager& tunables) {
    return !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::BattleRoyale) &&
           Select(tunables.LocalParameters->battle_royale_enabled, RemoteEnabled());
}

int MinLevel(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->battle_royale_minLevel, RemoteMinLevel());
}

EventSchedule StartDateAndDuration(const ABTestManager& tunables) {
    return EventStartDateAndDurationHelper::ReadStartDatesAndDurations(
        Select(tunables.LocalParameters->battle_royale_start_date_and_duration, RemoteStartDateAndDuration()));
}

std::vector<int> WeekAppearance(const ABTestManager& tunables) {
    return StringExtensions::GetIntArrayFromUnderscoreSeparatedValues(
        Select(tunables.LocalParameters->battle_royale_week_appearance, RemoteWeekAppearance()));
}

int Cooldown(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->battle_royale_cooldown, RemoteCooldown());
}

int CoinsShared(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->battle_royale_coins_shared, RemoteCoinsShared());
}

// The text is passed on unparsed, so its reader has to deal with a document that is empty or
// malformed.
std::string BotsConfig(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->battle_royale_bots_config, RemoteBotsConfig());
}

std::string DifficultyTierModifier(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->battle_royale_difficulty_tier_modifier,
                          RemoteDifficultyTierModifier());
}

} // namespace pitfold::BattleRoyaleTunables
