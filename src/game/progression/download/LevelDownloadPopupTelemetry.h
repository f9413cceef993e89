#pragma once

#include <string>

#include "game/progression/download/ContentBlockingView.h"

/// Reports what the player saw of the blocking download.
namespace pitfold::LevelDownloadPopupTelemetry {

void TrackPopupOpened(int currentPlayerLevel, const std::string& reason, const std::string& details = {});
void TrackPopupClosed(int currentPlayerLevel);
void TrackRetryPopup(ContentBlockingView viewType);

} // namespace pitfold::LevelDownloadPopupTelemetry
