/*
 * Counts the boosters used in a level and lays the counts out as JSON. Counted uses go into a map
 * in the saved AnalyticsState, while uses in an unlimited period go into a set held by this
 * object. GetBoosterAnalytics reads both and adds the remaining balances;
 * ResetAnalyticsSavedValues empties both for the next level. A count is only found again under the
 * exact key it was added with.
 */
#include "game/telemetry/handlers/BoosterAnalyticsHandler.h"

#include "core/text/Text.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/AnalyticsState.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

std::string BoosterAnalyticsConstants::ToAnalyticsId(std::string_view id) {
    std::string words;
    for (char c : id) {
        // The first character gets no underscore, and a run of capitals is split letter by letter:
        // "HPBoost" gives "h_p_boost".
        if (!words.empty() && c >= 'A' && c <= 'Z') words += '_';
        words += c;
    }
    return Text::ToLower(words);
}

std::string BoosterAnalyticsConstants::ToInventoryUsedId(std::string_view id) {
    return ToAnalyticsId(id) + "_inventory_used";
}
std::string BoosterAnalyticsConstants::ToTivvysBagUsedId(std::string_view id) {
    return ToAnalyticsId(id) + "_tivvys_bag_used";
}

namespace {

using namespace BoosterAnalyticsConstants;

std::string KeyOf(std::string_view id, std::string_view suffix = {}) {
    // For example, "TimeFreeze" with "_balance_end" gives "booster_time_freeze_balance_end".
    return fmt::format("booster_{}{}", ToAnalyticsId(id), suffix);
}

int SavedCount(const std::string& key) {
    const std::shared_ptr<AnalyticsState> state = PfdSaveGame::TryGet<AnalyticsState>();
    // A missing state or key counts as zero uses; the key is tested first because at() throws on
    // one that is absent.
    if (!state || !state->SavedBoostersForAnalyticsForLevelEnd.contains(key)) return 0;
    return state->SavedBoostersForAnalyticsForLevelEnd.at(key);
}

/// A booster that is still locked reports none, whatever the inventory holds.
int BalanceOf(const std::string& id) {
    const auto& unlocked = BoosterAnalyticsHandler::BoosterUnlocked();
    return unlocked && unlocked(id) ? PfdSaveGame::Get<PlayerState>().GetBonusInventoryCount(id) : 0;
}

Json UsableBoosterData(const std::string& id) {
    // The count is read under the plain id, such as "Compass", which is the key to pass to
    // AddAnalyticsBoosterUsed for these boosters.
    return Json::Object({{KeyOf(id, "_inventory_used"), SavedCount(id)}, {KeyOf(id, "_balance_end"), BalanceOf(id)}});
}

} // namespace

std::function<bool(const std::string& id)>& BoosterAnalyticsHandler::BoosterUnlocked() {
    static std::function<bool(const std::string& id)> unlocked;
    return unlocked;
}

void BoosterAnalyticsHandler::AddAnalyticsBoosterUsed(const std::string& key) {
    if (const std::shared_ptr<AnalyticsState> state = PfdSaveGame::TryGet<AnalyticsState>())
        ++state->SavedBoostersForAnalyticsForLevelEnd[key];
}

void BoosterAnalyticsHandler::TryAddInventoryBoosterUsed(const std::string& id) {
    // Without a saved state nothing is noted at all, not even a use in an unlimited period.
    if (!PfdSaveGame::TryGet<AnalyticsState>()) return;
    if (PlayerBonusesHelper::HasInfiniteBonus(id))
        _usedWhileInfinite.insert(id);
    else
        AddAnalyticsBoosterUsed(ToInventoryUsedId(id));
}

Json BoosterAnalyticsHandler::GetBoosterAnalytics() const {
    Json boosters;
    for (const char* id : {ChronoInventoryId, LightningInventoryId})
        boosters.Set(KeyOf(id), UnlimitedBoosterData(id));
    for (const char* id : {CompassInventoryId, EnlargeInventoryId, MagnetInventoryId, TimeFreezeInventoryId})
        boosters.Set(KeyOf(id), UsableBoosterData(id));
    return boosters;
}

Json BoosterAnalyticsHandler::UnlimitedBoosterData(const std::string& id) const {
    // The level is compared one ahead: with an unlock level of 20, a saved level of 19 is enough.
    // Below that the bag count is reported as 0, whatever was saved.
    const bool hasBag = PfdSaveGame::Get<PlayerState>().Level() + 1 >= IApp::Settings().UnlockCrownLevel;
    return Json::Object({
        {KeyOf(id, "_inventory_used"), SavedCount(ToInventoryUsedId(id))},
        {KeyOf(id, "_tivvys_bag_used"), hasBag ? SavedCount(ToTivvysBagUsedId(id)) : 0},
        {KeyOf(id, "_infinite_activated"), int(_usedWhileInfinite.contains(id))},
        {KeyOf(id, "_balance_end"), BalanceOf(id)},
    });
}

void BoosterAnalyticsHandler::ResetAnalyticsSavedValues() {
    if (const std::shared_ptr<AnalyticsState> state = PfdSaveGame::TryGet<AnalyticsState>())
        state->SavedBoostersForAnalyticsForLevelEnd.clear();
    // The set belongs to this object, so it is emptied even when there is no saved state.
    _usedWhileInfinite.clear();
}

} // namespace pitfold
