/*
 * Writes a feature's log lines at info, warning or error level: each method picks the level and
 * one of the two tags, and one helper joins tag and message.
 */
#include "game/meta/shared/FeatureLogger.h"

#include "core/Log.h"

namespace pitfold {
namespace {

// Nothing is put between the two, so a space or other separator must be part of the tag itself.
std::string Tagged(std::string_view tag, std::string_view message) {
    return std::string(tag) + std::string(message);
}

} // namespace

void FeatureLogger::Log(std::string_view message) const {
    Log::Info(Tagged(_tag, message));
}

void FeatureLogger::LogWarning(std::string_view message) const {
    Log::Warning(Tagged(_tag, message));
}

void FeatureLogger::LogError(std::string_view message) const {
    Log::Error(Tagged(_tag, message));
}

void FeatureLogger::LogScreen(std::string_view message) const {
    Log::Info(Tagged(_screenTag, message));
}

void FeatureLogger::LogScreenWarning(std::string_view message) const {
    Log::Warning(Tagged(_screenTag, message));
}

void FeatureLogger::LogScreenError(std::string_view message) const {
    Log::Error(Tagged(_screenTag, message));
}

} // namespace pitfold
