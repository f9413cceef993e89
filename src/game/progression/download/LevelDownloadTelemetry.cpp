/*
 * Each download yields a "started" event and later a "completed" or "failed" one, and the list of
 * those still running is copied to preferences at each change. A process that ends early leaves
 * its list behind, and RecoverUncompletedEvents sends "aborted" for the entries on the next run.
 * That recovery has to come before the first TrackDownloadStarted, which overwrites the stored
 * list with the one in memory, and that one starts empty.
 */
#include "game/progression/download/LevelDownloadTelemetry.h"

#include "core/Log.h"
#include "core/data/Fields.h"
#include "core/text/Text.h"
#include "platform/device/Preferences.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold::LevelDownloadTelemetry {
namespace {

constexpr const char* CustomEventName = "level_download";
constexpr const char* OngoingDownloadsKey = "LevelDownloadTelemetry.OngoingDownloads";

// Holds enough to send the "aborted" event in a later process, where nothing else about the
// download is known.
struct OngoingDownload {
    void Describe(Fields& fields) {
        fields("Id", Id);
        fields("LevelName", LevelName);
        fields("DownloadType", DownloadType);
        fields("Category", Category);
    }

    std::string Id;
    std::string LevelName;
    LevelDownloadTelemetry::DownloadType DownloadType{};
    LevelDownloadTelemetry::Category Category{};
};

struct LevelDownloadTelemetryEventData {
    const char* Status;
    std::string Error;
    std::optional<double> Time;
    std::optional<int> CurrentPlayerLevel;
};

std::vector<OngoingDownload> ongoingDownloads;

// Start and completion build the same Id from the same three values, so no handle has to pass
// between them: "L7", Background and Assets give "L7_Background_Assets".
OngoingDownload Identify(const std::string& levelName, DownloadType downloadType, Category category) {
    return {fmt::format("{}_{}_{}", levelName, EnumName(downloadType), EnumName(category)), levelName, downloadType,
            category};
}

void StoreOngoingDownloads() {
    Preferences::SetString(OngoingDownloadsKey, ToJson(ongoingDownloads).Dump());
}

void Send(const OngoingDownload& download, const LevelDownloadTelemetryEventData& data) {
    Json parameters = Json::Object({{"level_name", download.LevelName},
                                    {"type", Text::ToLower(EnumName(download.DownloadType))},
                                    {"category", Text::ToLower(EnumName(download.Category))},
                                    {"status", data.Status}});
    // Only values that are present become parameters, so an "aborted" event carries neither a time
    // nor a player level.
    if (!data.Error.empty()) parameters.Set("error", data.Error);
    if (data.Time) parameters.Set("time", *data.Time);
    if (data.CurrentPlayerLevel) parameters.Set("i_level", *data.CurrentPlayerLevel);
    Analytics::CustomEvent(CustomEventName, std::move(parameters));
}

} // namespace

void TrackDownloadStarted(const std::string& levelName, DownloadType downloadType, Category category,
                          int currentLevel) {
    const OngoingDownload download = Identify(levelName, downloadType, category);
    ongoingDownloads.push_back(download);
    StoreOngoingDownloads();
    Send(download, {.Status = "started", .CurrentPlayerLevel = currentLevel});
}

void TrackDownloadCompleted(const std::string& levelName, DownloadType downloadType, Category category, bool success,
                            double time, int currentLevel, const std::string& error) {
    const OngoingDownload download = Identify(levelName, downloadType, category);
    // Goes by Id alone, so equal entries leave together, and a completion without a recorded start
    // is still sent.
    std::erase_if(ongoingDownloads, [&](const OngoingDownload& ongoing) { return ongoing.Id == download.Id; });
    StoreOngoingDownloads();
    Send(download, {success ? "completed" : "failed", success ? "" : error, time, currentLevel});
}

void RecoverUncompletedEvents() {
    const std::string stored = Preferences::GetString(OngoingDownloadsKey);
    if (stored.empty()) return;
    try {
        for (const OngoingDownload& download : FromJson<std::vector<OngoingDownload>>(Json::Parse(stored)))
            Send(download, {.Status = "aborted"});
    } catch (const JsonError& error) {
        Log::Error("[LevelDownloadTelemetry] Error when deserializing uncompleted events from preferences: {}",
                   error.what());
    }
    // Cleared after unreadable text too, so that the same broken list is not parsed and logged
    // again at each start.
    Preferences::SetString(OngoingDownloadsKey, "");
}

} // namespace pitfold::LevelDownloadTelemetry
