/*
 * Reads and writes the last response as a JSON file. A lock shared by `Load` and `Save` keeps
 * either from meeting a file that the other is still working on.
 */
#include "sdk/remote/CohortexResponseCache.h"

#include "sdk/foundation/FileSystem.h"
#include "sdk/logging/SdkLog.h"

namespace pitfold {

Task<std::optional<CohortexResponseData>> CohortexResponseCache::Load() {
    const std::shared_ptr<IFileSystem> files = IFileSystem::Default();
    if (!files->FileExists(CacheFilePath, TargetDirectory::Persistent)) co_return std::nullopt;
    // Held until the coroutine ends, across the awaited read.
    const AsyncLock::Held held = co_await _fileLock.Acquire();
    try {
        const std::string text = co_await files->ReadTextFileAsync(CacheFilePath, TargetDirectory::Persistent);
        co_return FromJson<std::optional<CohortexResponseData>>(Json::Parse(text));
    } catch (const FileOperationException& error) {
        // The file can disappear between the check above and the read; that is an ordinary missing
        // cache and is not logged.
        if (error.Error != FileOperationError::FileNotFound)
            SdkLog("Cohortex")->LogError(fmt::format("Failed to read CohortexConfig  cache. {}", error.what()));
    } catch (const JsonError& error) {
        SdkLog("Cohortex")
            ->LogError(fmt::format("Failed to deserialize CohortexConfig cache. JsonError {}", error.what()));
    }
    co_return std::nullopt;
}

// The data is taken by value because the coroutine may wait for the lock after the caller's object
// is gone.
Task<> CohortexResponseCache::Save(CohortexResponseData data) {
    const AsyncLock::Held held = co_await _fileLock.Acquire();
    try {
        co_await IFileSystem::Default()->WriteTextFileAsync(CacheFilePath, TargetDirectory::Persistent,
                                                            ToJson(data).Dump(), true);
    } catch (const FileOperationException& error) {
        SdkLog("Cohortex")->LogError(fmt::format("Failed to save CohortexConfig to cache. {}", error.what()));
    }
}

} // namespace pitfold
