#pragma once

#include "core/async/Task.h"
#include "game/progression/download/LevelCheckResult.h"

namespace pitfold {

class IProgressionService;
class LevelAssetsDownloader;
class LevelDataSource;
struct LevelData;

/// Tells whether a level is configured soundly, and which of its layout and content are on the device.
class LevelAvailabilityProvider final : public Object {
public:
    /// `levelDataSource` owns this provider.
    LevelAvailabilityProvider(Ref<LevelDataSource> levelDataSource,
                              std::shared_ptr<IProgressionService> progressionService,
                              std::shared_ptr<LevelAssetsDownloader> assetsDownloader);

    Task<LevelCheckResult> GetLevelDataAvailability(int playerLevel);

private:
    LevelValidationProblem FindProblem(const LevelData& level) const;
    Task<LevelCheckResult> CheckPresence(std::shared_ptr<LevelData> level);

    Ref<LevelDataSource> _levelDataSource;
    std::shared_ptr<IProgressionService> _progressionService;
    std::shared_ptr<LevelAssetsDownloader> _assetsDownloader;
};

} // namespace pitfold
