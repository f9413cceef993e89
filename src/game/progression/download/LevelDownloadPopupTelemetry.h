#pragma once

#include "game/progression/download/LevelContentBlockingScreen.h"

/// Reports what the player saw of the blocking download.
namespace pitfold::LevelDownloadPopupTelemetry {

void TrackPopupOpened(int currentPlayerLevel, const std::string& reason, const std::string& details = {});
void TrackPopupClosed(int currentPlayerLevel);
void TrackRetryPopup(LevelContentBlockingScreen::ViewType viewType);

} // namespace pitfold::LevelDownloadPopupTelemetry
