#pragma once

#include "core/data/Enum.h"

/// Reports every download of a layout or of bundles, and at the next start those that the end of the process cut off.
namespace pitfold::LevelDownloadTelemetry {

enum class DownloadType { Background, Blocking };
ENUM_NAMES(DownloadType, Background, Blocking)

enum class Category { Layout, Assets };
ENUM_NAMES(Category, Layout, Assets)

void TrackDownloadStarted(const std::string& levelName, DownloadType downloadType, Category category, int currentLevel);
/// `time` is in seconds.
void TrackDownloadCompleted(const std::string& levelName, DownloadType downloadType, Category category, bool success,
                            double time, int currentLevel, const std::string& error = {});
void RecoverUncompletedEvents();

} // namespace pitfold::LevelDownloadTelemetry
