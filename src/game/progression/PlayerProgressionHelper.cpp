/*
 * Spreads a level number over the core packs in their order, each using up its own level count,
 * and puts what is left into an endless pack. The packs come from ProgressionService, so they must
 * be loaded first. The same filling function is also handed to PlayerState during static
 * initialization.
 */
#include "game/progression/PlayerProgressionHelper.h"

#include "game/progression/ProgressionService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"

namespace pitfold::PlayerProgressionHelper {
namespace {

using Progression = std::vector<PackBasedProgressionData>;

/// The packs that existed when progress was still a level number alone.
constexpr size_t LegacyCorePackCount = 12;

/// Adds an entry for each released pack that `level` reaches. Gives the levels left over, if it passes them all.
std::optional<int> FillCorePacks(Progression& progression, int level, size_t maxPacks) {
    const ProgressionService& service = *ProgressionService::Instance();
    const LevelPackList& packs = service.CoreLevelPacks();
    // The limit is cut to the list's size, because taking more than a span holds is undefined.
    // GoToLevel relies on this when it passes SIZE_MAX for all packs.
    for (const auto& pack : std::span(packs).first(std::min(maxPacks, packs.size()))) {
        // A pack that is not out yet uses up none of the level, but still counts towards maxPacks.
        if (!service.IsPackReleased(pack)) continue;
        // With packs of 10 and 20 levels, level 25 gives the first 10 levels and one completion,
        // and the second 15 levels and none. Level 10 finishes the first and starts the second at
        // 0. Level 35 finishes both and returns 5.
        if (level < pack->LevelCount()) {
            progression.push_back({pack->PackId, level, 0});
            return {};
        }
        progression.push_back({pack->PackId, pack->LevelCount(), 1});
        level -= pack->LevelCount();
    }
    return level;
}

PackBasedProgressionData EndlessEntry(const LevelPackData& pack, int level) {
    const int count = pack.LevelCount();
    // Avoids a division by zero for a pack without levels. Otherwise level 25 in a pack of 10
    // becomes 5 levels into the third round, with 2 completions.
    if (count == 0) return {pack.PackId, level, 0};
    return {pack.PackId, level % count, level / count};
}

void FillFromLevel(PlayerState& player, std::string_view caller) {
    Progression& progression = player.ProgressionData();
    if (!progression.empty()) return;

    const ProgressionService& service = *ProgressionService::Instance();
    if (service.CoreLevelPacks().empty())
        return Log::Error("CoreLevelPacks is null, probably MigratePlayerToNewProgression() was called before "
                          "ProgressionService was initialized. Caller: {}",
                          caller);

    Log::Info("UpdateExistingPlayer because no progression Data was found with level {}", player.Score());
    const std::optional<int> rest = FillCorePacks(progression, player.Score(), LegacyCorePackCount);
    if (!rest) return;

    if (const auto endless = service.GetLegacyEndlessLevelPack()) progression.push_back(EndlessEntry(*endless, *rest));
    Log::Info("UpdateExistingPlayer finished with {} progression packs", progression.size());
    PfdSaveGame::SetDirty<PlayerState>();
}

/// The save rebuilds a list that it cannot read.
const struct FillsPlayerState {
    FillsPlayerState() { PlayerState::FillProgressionFromLevel = FillFromLevel; }
} fillsPlayerState;

} // namespace

void MigratePlayerToNewProgression(std::string_view caller) {
    FillFromLevel(PfdSaveGame::Get<PlayerState>(), caller);
}

void GoToLevel(int level) {
    Progression progression;
    // A rest of 0 is still a value, so a level that exactly uses up the core packs starts the
    // endless pack at 0.
    if (const std::optional<int> rest = FillCorePacks(progression, level, SIZE_MAX))
        progression.push_back(EndlessEntry(*ProgressionService::Instance()->GetPlayableEndlessLevelPack(), *rest));
    // The list is complete before it replaces the player's own, so an exception for a missing
    // endless pack leaves the saved progress as it was.
    PfdSaveGame::Get<PlayerState>().SetProgressionData(std::move(progression), true);
    PfdSaveGame::SetDirty<PlayerState>();
}

int GuessLevelFromProgressionData() {
    int level = 0;
    for (const PackBasedProgressionData& entry : PfdSaveGame::Get<PlayerState>().ProgressionData()) {
        level += entry.CurrentLevel;
        if (entry.Completed < 2) continue;
        if (const auto pack = ProgressionService::Instance()->GetCorePack(entry.PackId))
            level += entry.Completed - pack->LevelCount();
    }
    return level;
}

} // namespace pitfold::PlayerProgressionHelper
