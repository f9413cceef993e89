#pragma once

#include "game/startup/pipeline/IInitStep.h"

namespace pitfold {

class IProgressionService;

/// Loads the packs, and reports the downloads that the last run left unfinished.
class ProgressionInitStep final : public IInitStep {
public:
    std::string Name() const override { return "ProgressionServiceInitialized"; }
    Task<> ExecuteAsync() override;
};

/// Rebuilds the player's pack entries unless they are the core packs in order, and at most an endless pack after them.
class CleanAndRepairProgressionDataInitStep final : public IInitStep {
public:
    std::string Name() const override { return "RepairProgressionData"; }
    Task<> ExecuteAsync() override;

    static void VerifyProgressionIntegrity(const IProgressionService& progressionService);
};

/// Gets the current level ready and starts on the coming ones, for a pipeline that does not leave it to the game.
class ScheduleLevelDownloadsStep final : public IInitStep {
public:
    Task<> ExecuteAsync() override;
};

} // namespace pitfold
