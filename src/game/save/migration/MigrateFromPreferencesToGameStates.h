#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/data/Fields.h"
#include "core/math/Math.h"
#include "core/time/DateTime.h"
#include "game/save/PfdSaveGame.h"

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
/// Ends by bringing the states that it filled within `ValueBounds`, as a save is read.
void ExecuteMigrationSteps();
void KeepWithinBounds();
/// A step that throws is logged, and the next one runs.
void SafeExecute(std::string_view stepName, const std::function<void()>& step);
void Log(std::string_view message);

DateTime ParseBinaryDateTimeUtc(int64_t binary);
DateTime GetDateTime(std::string_view key, DateTime fallback);
DateTime TryParseUtcOrDefault(std::string_view text, DateTime fallback);
DateTime ParseFromTicksUtc(int64_t ticks);

/// A record that the older version wrote with the engine's own JSON writer. A text that reads as nothing gives a new
/// record; one that is not JSON throws.
template <class T>
std::shared_ptr<T> FromJsonSafe(std::string_view json) {
    const Json parsed = Json::Parse(json);
    auto record = std::make_shared<T>();
    if (!parsed.IsNull()) ReadJson(parsed, *record, {.Replace = true});
    return record;
}

/// What a step reads of the older keys: a key that is missing gives the fallback.
namespace OlderKeys {

int Int(std::string_view key, int fallback = 0);
/// Kept as 1 or 0.
bool Flag(std::string_view key, int fallback = 0);
std::string Text(std::string_view key, std::string_view fallback = {});
/// A date kept as text, read as UTC; one that does not read gives the least date.
DateTime DateText(std::string_view key, std::string_view fallback = {});
/// Throws for text that is not a whole number.
int64_t Long(std::string_view text);
/// A date that the older version packed into two integer keys; the least date when they are missing.
DateTime Packed(std::string_view key);
/// A value kept as JSON text; throws on text that is not JSON.
template <class T>
T FromText(std::string_view key, std::string_view fallback) {
    return FromJson<T>(Json::Parse(Text(key, fallback), key));
}

/// A record in the engine's JSON; "{}" when the key is missing.
template <class T>
std::shared_ptr<T> EngineRecord(std::string_view key) {
    return FromJsonSafe<T>(Text(key, "{}"));
}

} // namespace OlderKeys

/// The loaded state that a step fills, marked to be written.
template <class T>
T& StateToFill() {
    PfdSaveGame::SetDirty<T>();
    return PfdSaveGame::Get<T>();
}

/// The wider values that the preferences hold in several keys or in integers.
namespace LegacyPreferenceArrays {

int64_t GetLong(std::string_view key, int64_t fallback = 0);
void SetLong(std::string_view key, int64_t value);
void SplitLong(int64_t value, int& low, int& high);
bool GetBool(std::string_view key, bool fallback = false);
bool SetBool(std::string_view key, bool value);

/// Arrays are kept as Base64 text of a block that starts with one of these tags. Readers log and return an empty
/// array for a block that is damaged or of another kind; text that is not Base64 throws.
enum class ArrayType : uint8_t {
    Float = 0,
    Int32 = 1,
    Bool = 2,
    String = 3,
    Vector2 = 4,
    Vector3 = 5,
    Quaternion = 6,
    Color = 7
};

bool SetIntArray(std::string_view key, const std::vector<int>& values);
bool SetFloatArray(std::string_view key, const std::vector<float>& values);
bool SetVector2Array(std::string_view key, const std::vector<Vec2>& values);
bool SetVector3Array(std::string_view key, const std::vector<Vec3>& values);
bool SetQuaternionArray(std::string_view key, const std::vector<Quat>& values);
bool SetColorArray(std::string_view key, const std::vector<Color>& values);
bool SetBoolArray(std::string_view key, const std::vector<bool>& values);
/// Refuses a list holding a string of 256 characters or more.
bool SetStringArray(std::string_view key, const std::vector<std::string>& values);

std::vector<int> GetIntArray(std::string_view key);
std::vector<float> GetFloatArray(std::string_view key);
std::vector<Vec2> GetVector2Array(std::string_view key);
std::vector<Vec3> GetVector3Array(std::string_view key);
std::vector<Quat> GetQuaternionArray(std::string_view key);
std::vector<Color> GetColorArray(std::string_view key);
std::vector<bool> GetBoolArray(std::string_view key);
std::vector<std::string> GetStringArray(std::string_view key);
/// A missing key gives `defaultSize` copies of `defaultValue`.
std::vector<int> GetIntArray(std::string_view key, int defaultValue, int defaultSize);
std::vector<float> GetFloatArray(std::string_view key, float defaultValue, int defaultSize);
std::vector<Vec2> GetVector2Array(std::string_view key, Vec2 defaultValue, int defaultSize);
std::vector<Vec3> GetVector3Array(std::string_view key, Vec3 defaultValue, int defaultSize);
std::vector<Quat> GetQuaternionArray(std::string_view key, Quat defaultValue, int defaultSize);
std::vector<Color> GetColorArray(std::string_view key, Color defaultValue, int defaultSize);
std::vector<bool> GetBoolArray(std::string_view key, bool defaultValue, int defaultSize);
std::vector<std::string> GetStringArray(std::string_view key, const std::string& defaultValue, int defaultSize);

/// A single value is kept as an array of its components.
bool SetVector2(std::string_view key, Vec2 value);
bool SetVector3(std::string_view key, Vec3 value);
bool SetQuaternion(std::string_view key, Quat value);
bool SetColor(std::string_view key, Color value);
Vec2 GetVector2(std::string_view key);
Vec3 GetVector3(std::string_view key);
Quat GetQuaternion(std::string_view key);
Color GetColor(std::string_view key);
Vec2 GetVector2(std::string_view key, Vec2 defaultValue);
Vec3 GetVector3(std::string_view key, Vec3 defaultValue);
Quat GetQuaternion(std::string_view key, Quat defaultValue);
Color GetColor(std::string_view key, Color defaultValue);

/// Logs which kind of array the key holds.
void ShowArrayType(std::string_view key);

} // namespace LegacyPreferenceArrays
} // namespace pitfold::MigrateFromPreferencesToGameStates
