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

    // A file that cannot be read throws and stays unloaded, so that a later save never replaces what it holds.
    const std::optional<std::string> text = folder.empty() ? std::nullopt : Files::TryRead(folder / _fileName);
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
    try {
        Files::WriteAtomic(file, text, Files::Access::OwnerOnly);
        Files::WriteAtomic(SpareOf(file), text, Files::Access::OwnerOnly);
    } catch (const FileError&) {
        lock.lock();
        _isDirty = true;
        throw;
    }
}

void KeyValueFile::Reload() {
    const std::lock_guard lock(_mutex);
    _values = {};
    _isDirty = false;
}

} // namespace pitfold
