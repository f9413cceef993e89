#pragma once

#include "core/async/Task.h"
#include "core/object/Object.h"
#include "game/progression/download/ContentBlockingView.h"
#include "game/progression/download/LevelCheckResult.h"

namespace pitfold {

class IPlayerProgression;
class LevelContentBlockingScreen;
class IProgressionService;
struct LevelData;

/// Holds the player on the download screen until the current level can be played.
class LevelContentDownloadController final : public Service {
public:
    /// Created on first use.
    static const std::shared_ptr<LevelContentDownloadController>& Instance();

    LevelContentDownloadController(std::shared_ptr<IProgressionService> progressionService,
                                   std::shared_ptr<IPlayerProgression> playerProgression);

    /// Never gives up: it ends only when the layout loads and the content is on the device.
    Task<> DownloadCurrentLevelContent();

private:
    using Screen = Ref<LevelContentBlockingScreen>;

    Task<LevelAvailability> GetLevelDataAvailability(int level);
    Task<std::shared_ptr<LevelData>> GetLevelData(int level);
    Task<> WaitForNetwork(Screen screen);
    Task<bool> DownloadLevel(Screen screen, std::shared_ptr<LevelData> levelData, LevelAvailability levelAvailability);
    Task<> ShowFailureUntilRetry(std::string reason, std::string details);
    Task<> WaitForRetry(Screen screen, ContentBlockingView viewType);

    std::shared_ptr<IProgressionService> _progressionService;
    std::shared_ptr<IPlayerProgression> _playerProgression;
};

} // namespace pitfold
