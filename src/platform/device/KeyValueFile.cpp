#include "platform/device/KeyValueFile.h"

#include "core/Environment.h"
#include "core/io/Files.h"

namespace pitfold {
namespace {

/// These files say who the player is, so each has a spare copy.
Files::Path SpareOf(Files::Path file) {
    return file.replace_extension(".spare");
}

} // namespace

void KeyValueFile::EnsureLoaded() {
    const std::filesystem::path& folder = Environment::Current().DataFolder;
    if (_values.IsObject() && folder == _loadedFolder) return;

    std::optional<std::string> text;
    try {
        if (!folder.empty()) text = Files::TryRead(folder / _fileName);
    } catch (const FileError&) {
        // A file that is there but cannot be read is not a missing one: what it holds is not known. Its spare stands
        // in for it; without a spare that can be read, this throws and stays unloaded, so that a later save never
        // replaces what the file holds.
        std::optional<Json> spare;
        try {
            spare = Json::TryParse(Files::TryRead(SpareOf(folder / _fileName)).value_or(""));
        } catch (const FileError&) {
        }
        if (!spare || !spare->IsObject()) throw;
        _values = std::move(*spare);
        _loadedFolder = folder;
        _isDirty = false;
        return;
    }
    Json values = Json::TryParse(text.value_or("{}")).value_or(Json());
    if (!values.IsObject()) {
        Files::Move(folder / _fileName, folder / (_fileName + ".damaged"));
        values = Json::TryParse(Files::TryRead(SpareOf(folder / _fileName)).value_or("")).value_or(Json());
        if (values.IsObject())
            Files::WriteAtomic(folder / _fileName, values.Dump(true), Files::Access::OwnerOnly);
        else
            values = Json::Object();
    }
    _values = std::move(values);
    _loadedFolder = folder;
    _isDirty = false;
}

Json KeyValueFile::Get(std::string_view key) {
    const std::lock_guard lock(_mutex);
    EnsureLoaded();
    return _values[key];
}

void KeyValueFile::Set(std::string_view key, Json value) {
    const std::lock_guard lock(_mutex);
    EnsureLoaded();
    _isDirty |= _values[key] != value;
    _values.Set(key, std::move(value));
}

void KeyValueFile::Remove(std::string_view key) {
    const std::lock_guard lock(_mutex);
    EnsureLoaded();
    _isDirty |= _values.Remove(key);
}

void KeyValueFile::Clear() {
    const std::lock_guard lock(_mutex);
    EnsureLoaded();
    _values = Json::Object();
    _isDirty = true;
}

void KeyValueFile::Save() {
    const std::lock_guard saving(_saveMutex);
    std::unique_lock lock(_mutex);
    if (!_isDirty || _loadedFolder.empty()) return;
    const Files::Path file = _loadedFolder / _fileName;
    const std::string text = _values.Dump(true);
    _isDirty = false;
    lock.unlock();
    // The spare is written even when the file cannot be: where the file cannot be read either, the spare is what the
    // next start reads.
    std::exception_ptr failure;
    for (const Files::Path& copy : {file, SpareOf(file)}) {
        try {
            Files::WriteAtomic(copy, text, Files::Access::OwnerOnly);
        } catch (const FileError&) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (!failure) return;
    lock.lock();
    _isDirty = true;
    std::rethrow_exception(failure);
}

void KeyValueFile::Load() {
    const std::lock_guard lock(_mutex);
    EnsureLoaded();
}

void KeyValueFile::Reload() {
    const std::lock_guard lock(_mutex);
    _values = {};
    _isDirty = false;
}

} // namespace pitfold
