#pragma once

#include "game/save/IGameState.h"

namespace pitfold {

/// How often the player was asked to update, and what came of it.
class UpdatePromptState : public IGameState {
public:
    void Describe(Fields& fields) override;
    /// The counts and the last prompt, one a line, each line led by `linePrefix`, for the debug views.
    std::string ContentsToString(std::string_view linePrefix = {}) const;

    int PromptAcceptance = 0;
    int SoftPromptCount = 0;
    int HardPromptCount = 0;
    int PromptSkip = 0;
    /// The version at which the two counts were last reset.
    std::string PromptLatestVersion;
    /// "Hard", "Soft" or empty.
    std::string PromptLastType;
    int LastSession = 0;
    /// The update button was used, and the event that closes that is still owed.
    bool AreAnalyticPending = false;
};

} // namespace pitfold
