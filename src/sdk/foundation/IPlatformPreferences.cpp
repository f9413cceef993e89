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

private:
    static std::optional<std::string> Get(KeyValueFile& file, const std::string& key) {
        Json value;
        Log::Guarded([&] { value = file.Get(key); });
        return value.IsString() ? std::optional(value.AsString()) : std::nullopt;
    }

    static void Store(KeyValueFile& file, const std::string& key, const std::optional<std::string>& value) {
        try {
            if (value)
                file.Set(key, *value);
            else
                file.Remove(key);
            file.Save();
        } catch (const std::exception& error) {
            Log::Exception(error);
            file.Reload();
        }
    }

    KeyValueFile _local{"platform-preferences.json"};
    KeyValueFile _shared{"shared-preferences.json"};
};

} // namespace

std::shared_ptr<IPlatformPreferences> IPlatformPreferences::Default() {
    static const auto preferences = std::make_shared<FilePlatformPreferences>();
    return preferences;
}

} // namespace pitfold
