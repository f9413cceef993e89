#pragma once

#include <string_view>
#include <vector>

namespace pitfold {

class StrikeRushModel;
struct StrikeRushOutcomes;
struct StrikeRushStateFlags;
class StrikeRushViewModelSavedModel;
class StrikeRushBadgeViewModelSavedModel;
struct StrikeRushConfigObject;

/// The strike rush's log lines, each with the tag of the feature, its screens or its opponents, and dumps of its
/// records for reading a session back.
namespace StrikeRushLogger {

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogScreen(std::string_view message);
void LogScreenError(std::string_view message);
void LogBots(std::string_view message);

void Log(const StrikeRushModel& model);
void Log(const StrikeRushConfigObject& config);
void Log(const StrikeRushStateFlags& flags);
void Log(const std::vector<StrikeRushOutcomes>& outcomes);
void Log(const StrikeRushViewModelSavedModel& saved);
void Log(const StrikeRushBadgeViewModelSavedModel& saved);

} // namespace StrikeRushLogger
} // namespace pitfold
