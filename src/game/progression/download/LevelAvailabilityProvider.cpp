/*
 * Checks a level in two stages. First it takes the front entry of the forecast and validates its
 * configuration; any problem there ends the check with an invalid result. Then it looks at the
 * device, loading the layout through the level data source and asking the assets downloader about
 * the content. Missing halves are not an error: the result is still Ok, and its flags tell the
 * caller what has to be downloaded.
 */
#include "game/progression/download/LevelAvailabilityProvider.h"

#include "core/Log.h"
#include "core/text/Text.h"
#include "game/progression/IProgressionService.h"
#include "game/progression/bundles/LevelAssetsDownloader.h"
#include "game/progression/download/LevelDataSource.h"

namespace pitfold {
namespace {

// Both flags are tested together first, because a value that has both would also pass the layout
// test alone.
const char* DescribeAvailability(LevelAvailability availability) {
    using namespace LevelAvailabilityExtensions;
    if (HasContentAndLayout(availability)) return "Layout and content present.";
    if (HasLayout(availability)) return "Layout present; content missing.";
    return HasContent(availability) ? "Content present; layout missing." : "Neither layout nor content present.";
}

} // namespace

LevelAvailabilityProvider::LevelAvailabilityProvider(Ref<LevelDataSource> levelDataSource,
                                                     std::shared_ptr<IProgressionService> progressionService,
                                                     std::shared_ptr<LevelAssetsDownloader> assetsDownloader)
    : _levelDataSource(levelDataSource),
      _progressionService(std::move(progressionService)),
      _assetsDownloader(std::move(assetsDownloader)) {}

Task<LevelCheckResult> LevelAvailabilityProvider::GetLevelDataAvailability(int playerLevel) {
    using enum LevelValidationProblem;
    std::vector<std::shared_ptr<LevelData>> forecast;
    try {
        forecast = _progressionService->GetLevelDatasForecast(playerLevel);
    } catch (const std::exception&) {
        co_return LevelCheckResult::Invalid(
            ProgressionServiceFailure, "Critical: Failed to obtain level configuration.", std::current_exception());
    }
    // The order of these tests matters: front() needs a non-empty forecast, and FindProblem needs
    // a level that is not null.
    if (forecast.empty())
        co_return LevelCheckResult::Invalid(ForecastEmpty, "Critical: No level configuration available.");
    if (!forecast.front()) co_return LevelCheckResult::Invalid(LevelDataNull, "Critical: LevelData is null.");
    if (const LevelValidationProblem problem = FindProblem(*forecast.front()); problem != None)
        co_return LevelCheckResult::Invalid(problem, "Critical: Level configuration invalid.");
    co_return co_await CheckPresence(forecast.front());
}

// A remote address is enough to pass, without a look at the shipped file. Only when it is blank
// must the JSON path be filled in and name a file shipped with the game.
LevelValidationProblem LevelAvailabilityProvider::FindProblem(const LevelData& level) const {
    using enum LevelValidationProblem;
    if (!Text::IsBlank(level.RemoteLevelUrl)) return None;
    if (Text::IsBlank(level.JsonFilePath)) return LayoutPathNullOrEmpty;
    return _levelDataSource->HasShippedLayout(level) ? None : LevelNotResolvable;
}

Task<LevelCheckResult> LevelAvailabilityProvider::CheckPresence(std::shared_ptr<LevelData> level) {
    LevelAvailability availability = LevelAvailability::None;
    if (_levelDataSource->IsLevelLayoutAvailable(level)) {
        // The layout is loaded, not just looked for, so a file that exists but does not parse
        // leaves the flag unset and the level is treated as lacking its layout.
        const LevelInformation layout = co_await _levelDataSource->LoadLevelLayout(level);
        if (layout.Ready)
            availability = LevelAvailability::Layout;
        else
            Log::Error(layout.Error);
    }
    try {
        if (_assetsDownloader->AreDependenciesDownloaded(*level))
            availability = availability | LevelAvailability::Content;
    } catch (const std::exception&) {
        // Passes on what was found so far, so a layout that loaded is still reported when the
        // content check throws.
        co_return LevelCheckResult::InfraError("Failed to check content availability.", std::current_exception(),
                                               availability);
    }
    co_return LevelCheckResult::Ok(availability, DescribeAvailability(availability));
}

} // namespace pitfold
