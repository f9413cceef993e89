#pragma once

#include <string>
#include <string_view>

/// The engine's key-value preferences. Changes reach the disk on `Save`, or else at the start of the next frame.
/// A value of another type reads as the fallback. Safe on any thread.
namespace pitfold::Preferences {

bool HasKey(std::string_view key);
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = {});

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);
void DeleteAll();

/// A failure is logged.
void Save();
/// Forgets what is in memory, as a restart does.
void Reload();

} // namespace pitfold::Preferences
