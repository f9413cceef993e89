/*
 * Wraps one KeyValueFile in typed getters and setters that log failures under a guard. A setter
 * changes the store in memory and raises isSaveDue; the hook at the next frame's input phase
 * lowers it and saves on a worker, and the shutdown hook saves directly.
 */
#include "platform/device/Preferences.h"

#include "core/async/Workers.h"
#include "engine/scene/FrameLoop.h"
#include "platform/device/KeyValueFile.h"

namespace pitfold::Preferences {
namespace {

std::atomic<bool> isSaveDue = false;

KeyValueFile& Store() {
    static KeyValueFile store("preferences.json");
    return store;
}

Json Get(std::string_view key) {
    Json value;
    // A read that fails leaves the value null, so the getters return their fallbacks.
    Log::Guarded([&] { value = Store().Get(key); }, "Reading the preferences");
    return value;
}

void Change(const Action& change) {
    Log::Guarded(change, "Changing the preferences");
    // Raised after the change: raised before it, a frame in between could lower it and save
    // without the change.
    isSaveDue = true;
}

void SaveInBackgroundIfDue() {
    // Tests and lowers the flag in one step. Many changes in a frame cost one save, and a change
    // made during that save raises the flag for another.
    if (isSaveDue.exchange(false)) RunOnWorker(Save);
}

const FrameHook frameHook(FramePhase::Input, SaveInBackgroundIfDue);
const FrameHook shutdownHook(FramePhase::Shutdown, Save);

} // namespace

bool HasKey(std::string_view key) {
    // A key that holds a JSON null counts as missing.
    return !Get(key).IsNull();
}
int GetInt(std::string_view key, int fallback) {
    return Get(key).IntOr(fallback);
}
float GetFloat(std::string_view key, float fallback) {
    return Get(key).FloatOr(fallback);
}
std::string GetString(std::string_view key, std::string_view fallback) {
    return Get(key).StringOr(fallback);
}

void SetInt(std::string_view key, int value) {
    Change([&] { Store().Set(key, value); });
}
void SetFloat(std::string_view key, float value) {
    Change([&] { Store().Set(key, value); });
}
void SetString(std::string_view key, std::string_view value) {
    Change([&] { Store().Set(key, value); });
}
void DeleteKey(std::string_view key) {
    Change([&] { Store().Remove(key); });
}
void DeleteAll() {
    Change([] { Store().Clear(); });
}

void Save() {
    Log::Guarded([] { Store().Save(); }, "Saving the preferences");
}
void Reload() {
    // A save still due after this finds nothing changed and writes nothing.
    Store().Reload();
}

} // namespace pitfold::Preferences
