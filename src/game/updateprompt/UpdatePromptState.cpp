#include "game/updateprompt/UpdatePromptState.h"

namespace pitfold {

void UpdatePromptState::Describe(Fields& fields) {
    fields("PromptAcceptance", PromptAcceptance);
    fields("SoftPromptCount", SoftPromptCount);
    fields("HardPromptCount", HardPromptCount);
    fields("PromptSkip", PromptSkip);
    fields("PromptLatestVersion", PromptLatestVersion);
    fields("PromptLastType", PromptLastType);
    fields("LastSession", LastSession);
    fields("AreAnalyticPending", AreAnalyticPending);
}

} // namespace pitfold
