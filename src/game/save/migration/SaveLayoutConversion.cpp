/*
 * Brings saves from an older folder or from the single-file layout to where the game now reads
 * them. TryToCopyFiles fills a destination folder that does not exist yet and leaves the originals
 * in place. The conversion loads the states through the old file handler, backs the files up,
 * switches the live save to the new handler and writes everything again. The old file is deleted
 * only after every state is confirmed written, so a failure before that leaves it for the next
 * start.
 */
#include "game/save/migration/SaveLayoutConversion.h"

#include "core/async/Wait.h"
#include "core/io/Files.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/HybridFileHandler.h"
#include "game/save/files/MultiFileHandler.h"
#include "game/save/store/IStatesBlacklist.h"

namespace pitfold::SaveLayoutConversion {
namespace {

using Path = std::filesystem::path;

// A folder that cannot be read gives an empty list, which TryToCopyFiles treats as nothing to
// copy.
std::vector<Path> ListSaveFiles(const Path& folder) {
    try {
        std::vector<Path> files = Files::List(folder);
        std::erase_if(files, [](const Path& file) { return file.extension() != MultiFileHandler::SaveFileExtension; });
        return files;
    } catch (const std::exception& error) {
        Log::Error("[SaveSystemInitStep] Error accessing legacy save files with GetFiles. {} {}",
                   TypeName(typeid(error)), error.what());
        return {};
    }
}

// The source file stays where it is, despite the wording of the log. A failure is logged and not
// passed on, so the other files are still copied.
void CopyInto(const Path& folder, const Path& file) {
    const Path copy = folder / file.filename();
    Log::Info("[SaveSystemInitStep] Moving file: {} to: {}", file.string(), copy.string());
    try {
        Files::Copy(file, copy);
    } catch (const std::exception& error) {
        Log::Error("[SaveSystemInitStep] Error moving file: {}. {} {}", file.string(), TypeName(typeid(error)),
                   error.what());
    }
}

// A state counts as written when it is no longer dirty and also has a save; blacklisted states are
// exempt from both conditions.
bool IsEveryStateWritten(const ISaveGame& store) {
    return std::ranges::all_of(store.GetAll(), [&store](const auto& state) {
        const std::type_info& type = TypeOf(*state);
        return PfdStatesBlacklist().IsStateBlacklisted(type) || (!store.IsDirty(type) && store.HasSave(type));
    });
}

} // namespace

bool TryToCopyFiles(const Path& sourceFolder, const Path& destinationFolder) {
    // An existing destination is never touched, so older files cannot replace newer ones there.
    if (!Files::FolderExists(sourceFolder) || Files::FolderExists(destinationFolder)) return false;
    const std::vector<Path> files = ListSaveFiles(sourceFolder);
    // Checked before the folder is created, because an empty destination would make later calls
    // stop at the test above.
    if (files.empty()) return false;

    Log::Info("[SaveSystemInitStep] Migrating save files from legacy folder:{}, Files:{} to new Foundation target "
              "directory: {}",
              sourceFolder.string(), files.size(), destinationFolder.string());
    try {
        Files::CreateFolder(destinationFolder);
    } catch (const std::exception& error) {
        Log::Error("[SaveSystemInitStep] Error migrating save files to new directory. {} {}", TypeName(typeid(error)),
                   error.what());
        return false;
    }
    for (const Path& file : files)
        CopyInto(destinationFolder, file);
    return true;
}

// The folder is taken by value so that the coroutine owns it across its suspensions.
Task<> InitializeSaveGameHandlingMigrationToMultiFileHandler(Path playerFolder) {
    const auto serializer = PfdSaveGame::CreateSerializer();
    const auto current = PfdSaveGame::CreateMultiFileHandler(playerFolder, serializer);
    const Path globalFile = playerFolder / HybridFileHandler::FileName;
    // The single file's presence is the only sign of the old layout; without it the save opens
    // directly with the new handler.
    if (!Files::Exists(globalFile)) co_return co_await PfdSaveGame::InitializeAsync(current, serializer);

    Log::Info("[MultiFileHandler-Migration] Migrating from HybridFileHandler to MultiFileHandler...");
    const auto older = PfdSaveGame::CreateHybridFileHandler(playerFolder, serializer);
    co_await PfdSaveGame::InitializeAsync(older, serializer);

    const bool isBackedUp = PfdSaveGame::BackupSaveGameFiles(playerFolder, "HybridFileHandlerBackup");
    Log::Info("[MultiFileHandler-Migration] Backup of save game files from HybridFileHandler completed: {}",
              isBackedUp ? "True" : "False");
    // Without a backup the save stays open on the old handler and the single file remains, so the
    // next start tries again.
    if (!isBackedUp) {
        Log::Error(
            "[MultiFileHandler-Migration] Failed to backup save game files from HybridFileHandler. Migration may "
            "not be safe.");
        co_return;
    }

    for (const std::string& record : older->RecordsOfNoKnownState())
        Log::Warning("[MultiFileHandler-Migration] The record {} names no state of this build; it stays only in the "
                     "backup.",
                     record);

    const std::shared_ptr<ISaveGame> store = PfdSaveGame::Instance;
    co_await store->SwitchFileHandlerAsync(current);
    Log::Info("[MultiFileHandler-Migration] Switched to MultiFileHandler for save game handling.");
    // All states are forced out because they were loaded from the old file and need not be dirty.
    // The wait that follows lets running writes finish before the check reads their outcome.
    co_await store->ForcefullySaveAllStatesAsync("Migration from HybridFileHandler to MultiFileHandler");
    co_await WaitUntil([&store] { return !store->IsSaving(); });
    if (!IsEveryStateWritten(*store)) {
        // The next start reads the old file again, so this run's progress has to go there too.
        Log::Error("[MultiFileHandler-Migration] Not every state could be written. Staying with HybridFileHandler.");
        co_return co_await store->SwitchFileHandlerAsync(older);
    }

    Log::Info("[MultiFileHandler-Migration] All states saved using MultiFileHandler.");
    // This has to come last: once the file is gone, the next start no longer looks at the old
    // layout.
    Files::Delete(globalFile);
    Log::Info(
        "[MultiFileHandler-Migration] Migration from HybridFileHandler to MultiFileHandler completed successfully.");
}

} // namespace pitfold::SaveLayoutConversion
