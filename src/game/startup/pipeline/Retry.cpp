/*
 * Spaces out repeated attempts, either by a growing delay or by waiting for the player to press a
 * button.
 */
#include "game/startup/pipeline/Retry.h"

#include "core/Environment.h"
#include "core/async/Wait.h"
#include "core/io/Files.h"
#include "game/ui/loading/OfflinePrompt.h"
#include "sdk/foundation/FileSystem.h"

namespace pitfold::Retry {
namespace {

bool IsStorageFailure(const std::exception_ptr& failure) {
    // Rethrowing a null exception_ptr is undefined, and AskPlayer() passes null by default.
    if (!failure) return false;
    try {
        std::rethrow_exception(failure);
    } catch (const FileOperationException&) {
        return true;
    } catch (const PackagedContentWriteException&) {
        return true;
    } catch (const FileError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

Task<> Pause(int attemptsMade) {
    constexpr double SecondsPerAttempt = 0.1;
    constexpr double MaxSeconds = 3;
    // Five attempts wait 0.5 seconds; forty would give 4 and are held to 3. Zero returns a
    // finished task.
    return attemptsMade > 0 ? WaitRealSeconds(std::min(attemptsMade * SecondsPerAttempt, MaxSeconds)) : Task<>();
}

Task<> AskPlayer(std::exception_ptr failure) {
    const CompletionSource<> pressed;
    // The copy in the callback keeps the completion usable after this function has returned its
    // task.
    const auto retry = [pressed] { pressed.SetResult(); };
    if (IsStorageFailure(failure))
        OfflinePrompt::ShowStorageProblem(Environment::Current().DataFolder, retry);
    else
        OfflinePrompt::Show(retry);
    return pressed.GetTask();
}

} // namespace pitfold::Retry
