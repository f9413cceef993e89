/*
 * Turns what happens to the download popup into signals: opening and closing go to analytics as
 * one event told apart by its status, while a shown retry view goes to a metric counter instead.
 */
#include "game/progression/download/LevelDownloadPopupTelemetry.h"

#include "game/backend/BackendTelemetry.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/metrics/IMetricRecorder.h"

namespace pitfold::LevelDownloadPopupTelemetry {
namespace {

void Send(const char* status, int level, const std::string& reason, const std::string& details) {
    Analytics::CustomEvent(
        "level_download_popup",
        Json::Object({{"status", status}, {"i_level", level}, {"reason", reason}, {"details", details}}));
}

} // namespace

void TrackPopupOpened(int currentPlayerLevel, const std::string& reason, const std::string& details) {
    Send("open", currentPlayerLevel, reason, details);
}

void TrackPopupClosed(int currentPlayerLevel) {
    Send("close", currentPlayerLevel, "", "");
}

void TrackRetryPopup(ContentBlockingView viewType) {
    using enum ContentBlockingView;
    // A running download offers no retry, so that view is not counted; of the rest, NoConnection
    // is labelled "conn" and whatever else "fail".
    if (viewType == Downloading) return;
    const MetricLabels labels{BackendTelemetry::CountryLabel(),
                              MakeLabel("reason", viewType == NoConnection ? "conn" : "fail")};
    IMetricRecorderFactory::Default()->CreateCounter("pfd.cdn.retry_shown", {}, labels)->Record(0);
}

} // namespace pitfold::LevelDownloadPopupTelemetry
