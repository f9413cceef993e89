#include "game/startup/pipeline/Retry.h"

#include "core/async/Wait.h"
#include "game/ui/loading/OfflinePrompt.h"

namespace pitfold::Retry {

Task<> Pause(int attemptsMade) {
    constexpr double SecondsPerAttempt = 0.1;
    constexpr double MaxSeconds = 3;
    return attemptsMade > 0 ? WaitRealSeconds(std::min(attemptsMade * SecondsPerAttempt, MaxSeconds)) : Task<>();
}

Task<> AskPlayer() {
    const CompletionSource<> pressed;
    OfflinePrompt::Show([pressed] { pressed.SetResult(); });
    return pressed.GetTask();
}

} // namespace pitfold::Retry
