#pragma once

#include <string_view>
#include <vector>

namespace pitfold {

class SeasonPassModel;
struct Outcome;
struct SeasonPassViewModelSavedModel;
struct SeasonPassBadgeViewModelSavedModel;

/// The season pass's log lines, with the tag of the feature or of its screen, and its dumps of the pass on several
/// lines.
namespace SeasonPassLogger {

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogException(const std::exception& error);
void LogScreen(std::string_view message);
void LogScreenError(std::string_view message);

void LogModel(const SeasonPassModel& model);
void LogOutcomes(const std::vector<Outcome>& outcomes);
void LogScreenOutcomes(const std::vector<Outcome>& outcomes);
void LogSavedModel(const SeasonPassViewModelSavedModel& saved);
void LogScreenSavedModel(const SeasonPassViewModelSavedModel& saved);
void LogBadgeSavedModel(const SeasonPassBadgeViewModelSavedModel& saved);

} // namespace SeasonPassLogger
} // namespace pitfold
