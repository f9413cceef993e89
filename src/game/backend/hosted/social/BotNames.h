#pragma once

#include <string>

namespace pitfold {

/// The nicknames of simulated opponents.
namespace BotNames {
std::string GetRandomName();
std::string GetName(int index);
std::string GetDeterministicName(int seed);
} // namespace BotNames

/// The names of their teams.
namespace GroupDBEntryNames {
std::string GetRandomName();
std::string GroupName(int index);
std::string GetDeterministicName(int seed);
/// Invented teams say nothing about themselves, so this is empty.
std::string GetRandomDescription();
} // namespace GroupDBEntryNames

} // namespace pitfold
