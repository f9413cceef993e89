#include "sdk/foundation/IPlatformPreferences.h"

#include "platform/device/KeyValueFile.h"

namespace pitfold {
namespace {

/// One file for each scope. Copying the shared one to another data folder carries its values there.
class FilePlatformPreferences : public IPlatformPreferences {
public:
    std::optional<std::string> GetLocal(const std::string& key) override { return Get(_local, key); }
    std::optional<std::string> GetShared(const std::string& key) override { return Get(_shared, key); }
    void SetLocal(const std::string& key, const std::string& value) override { Store(_local, key, value); }
    void SetShared(const std::string& key, const std::string& value) override { Store(_shared, key, value); }
    void DeleteLocal(const std::string& key) override { Store(_local, key, std::nullopt); }
    void DeleteShared(const std::string& key) override { Store(_shared, key, std::nullopt); }

    void Load() {
        _local.Load();
        _shared.Load();
    }

private:
    static std::optional<std::string> Get(KeyValueFile& file, const std::string& key) {
        Json value;
        Log::Guarded([&] { value = file.Get(key); });
        return value.IsString() ? std::optional(value.AsString()) : std::nullopt;
    }

    // A change that cannot be written stays for this run, and goes with the next save: dropped, it would read back as
    // what the file held before, such as no player at all where one was just found.
    static void Store(KeyValueFile& file, const std::string& key, const std::optional<std::string>& value) {
        try {
            if (value)
                file.Set(key, *value);
            else
                file.Remove(key);
            file.Save();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }

    KeyValueFile _local{"platform-preferences.json"};
    KeyValueFile _shared{"shared-preferences.json"};
};

std::shared_ptr<FilePlatformPreferences> FileBacked() {
    static const auto preferences = std::make_shared<FilePlatformPreferences>();
    return preferences;
}

} // namespace

std::shared_ptr<IPlatformPreferences> IPlatformPreferences::Default() {
    return FileBacked();
}

void IPlatformPreferences::RequireReadable() {
    FileBacked()->Load();
}

} // namespace pitfold
