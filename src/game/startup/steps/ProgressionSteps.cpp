/*
 * Loads the level packs, checks the player's pack entries against them and gets level content
 * downloading. The check compares the save with the service's core packs, so both the save and the
 * packs must be ready before it runs. A sound list is left untouched, and an error during the
 * check is logged without stopping start-up.
 */
#include "game/startup/steps/ProgressionSteps.h"

#include "core/Log.h"
#include "core/text/Text.h"
#include "game/progression/ProgressionService.h"
#include "game/progression/download/BackgroundLevelDownloadManager.h"
#include "game/progression/download/LevelContentDownloadController.h"
#include "game/progression/download/LevelDownloadTelemetry.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "sdk/foundation/INetworkInformation.h"

namespace pitfold {
namespace {

using Entries = std::vector<PackBasedProgressionData>;

// With core packs A, B and C, the entries A, B, endless pass, while A, C fails at index 1 and
// endless, A fails because the endless pack is not last. An empty list is sound.
bool IsSound(const Entries& entries, const LevelPackList& corePacks) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (Text::Contains(entries[i].PackId, "endless")) return i == entries.size() - 1;
        if (i >= corePacks.size() || entries[i].PackId != corePacks[i]->PackId) return false;
    }
    return true;
}

void CleanAndRepairProgressionConfig(PlayerState& player, const IProgressionService& progressionService) {
    const auto lastPlayed = Require(progressionService.GetLastPlayedCorePack(), "an entry that names a core pack");
    Entries repaired;
    for (const auto& pack : progressionService.CoreLevelPacks()) {
        const PackBasedProgressionData* entry = player.GetProgressionForPack(pack->PackId);
        // Existing entries are kept and gaps are filled from the pack itself. If A and C are there
        // and C was played last, the result is A, a new B, C.
        repaired.push_back(entry ? *entry : PackBasedProgressionData{pack->PackId, pack->LevelCount(), 1});
        if (pack == lastPlayed) break;
    }
    // The list cannot be empty here, since IsSound accepts an empty one. A last entry that names
    // no core pack, such as an endless one, is carried over to the end.
    const PackBasedProgressionData& newest = player.ProgressionData().back();
    if (!progressionService.GetCorePack(newest.PackId)) repaired.push_back(newest);

    Log::Error("Executed CleanAndRepairProgressionConfig");
    player.SetProgressionData(std::move(repaired));
}

} // namespace

Task<> ProgressionInitStep::ExecuteAsync() {
    co_await ProgressionService::Instance()->Initialize();
    LevelDownloadTelemetry::RecoverUncompletedEvents();
}

Task<> CleanAndRepairProgressionDataInitStep::ExecuteAsync() {
    VerifyProgressionIntegrity(*ProgressionService::Instance());
    return {};
}

void CleanAndRepairProgressionDataInitStep::VerifyProgressionIntegrity(const IProgressionService& progressionService) {
    try {
        PlayerState& player = PfdSaveGame::Get<PlayerState>();
        if (!IsSound(player.ProgressionData(), progressionService.CoreLevelPacks()))
            CleanAndRepairProgressionConfig(player, progressionService);
    } catch (const std::exception& error) {
        Log::Error("Exception while VerifyingProgressionintegrety: {}", error.what());
    }
}

Task<> ScheduleLevelDownloadsStep::ExecuteAsync() {
    // The current level is awaited before the background downloads are considered, and those are
    // scheduled only with a network and only if that has not been done yet.
    co_await LevelContentDownloadController::Instance()->DownloadCurrentLevelContent();
    const auto& downloads = BackgroundLevelDownloadManager::Instance();
    if (INetworkInformation::Default()->IsNetworkReachable() && !downloads->DownloadsScheduled())
        downloads->ScheduleLevelsDownload();
}

} // namespace pitfold
