/*
 * Works out how far the level just won has moved the player through the active core pack, or
 * returns nothing when no released pack follows it.
 */
#include "game/ui/level/end/PackProgressStep.h"

#include "game/progression/IProgressionService.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

std::optional<PackProgressStep> PackProgressStep::Of(PlayerState& player, const IProgressionService& progression) {
    const PackBasedProgressionData* progress = player.CurrentPackProgression();
    if (!progress || !progression.IsActivePackCorePack() || progress->CompletedAtLeastOnce()) return {};

    // After a pack's last level the player already stands at the start of the next.
    bool finished = progress->CurrentLevel == 0;
    std::shared_ptr<LevelPackData> pack = progression.GetActivePack();
    if (pack && finished) pack = progression.GetPrecedingCorePack(pack->PackId);
    std::shared_ptr<LevelPackData> next = pack ? progression.GetNextInOrderCorePack(pack->PackId) : nullptr;
    if (!next || !progression.IsPackReleased(next)) return {};

    // Three levels into a pack of ten gives 3 of 10; its last level gives 10 of 10. If the next
    // pack's unlock level is already below the player's, a finished pack counts as 1 of 1.
    int total = finished && next->UnlockLevel < player.Level() ? 1 : std::max(pack->LevelCount(), 1);
    return PackProgressStep{next, finished ? total : progress->CurrentLevel, total};
}

} // namespace pitfold
