/*
 * Names the fields for saving and loading and builds the debug text. `LastSession` and
 * `AreAnalyticPending` are described but left out of that text.
 */
#include "game/updateprompt/UpdatePromptState.h"

#include <fmt/format.h>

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

std::string UpdatePromptState::ContentsToString(std::string_view linePrefix) const {
    // Argument 0 is reused at the start of every line, so the prefix indents the whole block; no
    // line break follows the last line.
    return fmt::format(
        "{0}PromptAcceptance: {1}\n{0}SoftPromptCount: {2}\n{0}HardPromptCount: {3}\n{0}PromptSkip: {4}\n"
        "{0}PromptLatestVersion: {5}\n{0}PromptLastType: {6}",
        linePrefix, PromptAcceptance, SoftPromptCount, HardPromptCount, PromptSkip, PromptLatestVersion,
        PromptLastType);
}

} // namespace pitfold
