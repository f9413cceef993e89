#pragma once

#include <string_view>

namespace pitfold {

class ChainOffersState;

/// The chain offers' log lines, each with the tag of the feature or of its screens.
namespace ChainOffersLogger {

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogScreen(std::string_view message);
void LogScreenWarning(std::string_view message);
void LogScreenError(std::string_view message);
/// The whole state, slot by slot, on several lines.
void Log(const ChainOffersState& state);

} // namespace ChainOffersLogger
} // namespace pitfold
