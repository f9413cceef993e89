#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/data/Json.h"
#include "core/time/DateTime.h"

/// Older versions kept the player in the engine's preferences. The first start with state files copies those keys into
/// the states once; the keys themselves are only read.
namespace pitfold::MigrateFromPreferencesToGameStates {

inline constexpr std::string_view MarkerKey = "MigrationFromPreferencesCompleted";
inline constexpr std::string_view Context = "[SaveSystem-Migration]: ";

/// Call with every state loaded. True when the keys were copied: the caller then writes every state.
bool MigrateIfNeeded();
/// Whether the last `MigrateIfNeeded` copied the keys: that player is not new, whatever the login says.
bool MigratedThisStart();
/// A legacy player has both "First" and "Coins".
bool HasToMigrate();
void ExecuteMigrationSteps();
/// A step that throws is logged, and the next one runs.
void SafeExecute(std::string_view stepName, const std::function<void()>& step);
void Log(std::string_view message);

DateTime ParseBinaryDateTimeUtc(int64_t binary);
DateTime GetDateTime(std::string_view key, DateTime fallback);
DateTime TryParseUtcOrDefault(std::string_view text, DateTime fallback);
DateTime ParseFromTicksUtc(int64_t ticks);

/// The wider values that the preferences hold in several keys or in integers.
namespace LegacyPreferenceArrays {

int64_t GetLong(std::string_view key, int64_t fallback = 0);
void SetLong(std::string_view key, int64_t value);
void SplitLong(int64_t value, int& low, int& high);
bool GetBool(std::string_view key, bool fallback = false);
bool SetBool(std::string_view key, bool value);

} // namespace LegacyPreferenceArrays
} // namespace pitfold::MigrateFromPreferencesToGameStates
