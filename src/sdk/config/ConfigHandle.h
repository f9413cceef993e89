#pragma once

#include <memory>

#include "core/data/Json.h"
#include "core/object/Event.h"

namespace pitfold {

/// A configuration class is a record with a `Describe` and its key in the catalogue.
template <class T>
concept ConfigType = std::default_initializable<T> && !std::derived_from<T, Object> && requires { T::ConfigId; };

class INotifyConfigChanged {
public:
    virtual ~INotifyConfigChanged() = default;
    /// `newConfig` is of the class that the handle was made for.
    virtual void NotifyConfigChange(std::shared_ptr<const void> newConfig) = 0;
};

/// The configuration that its holder works with. It changes only when the holder says so.
template <ConfigType T>
class ConfigHandle : public INotifyConfigChanged {
public:
    explicit ConfigHandle(T config = {}) : _config(std::make_shared<T>(std::move(config))), _latestConfig(_config) {}

    const T& Config() const { return *_config; }
    bool IsUpToDate() const { return _config == _latestConfig; }
    void UpdateConfig() { _config = _latestConfig; }

    /// For a holder that takes every update as it comes: calls `adopt` now and after each one, while the handle lives.
    void Follow(std::function<void(const T&)> adopt) {
        adopt(Config());
        UpdateAvailable.Subscribe(Forever, [this, adopt = std::move(adopt)] {
            UpdateConfig();
            adopt(Config());
        });
    }

    void NotifyConfigChange(std::shared_ptr<const void> newConfig) override {
        _latestConfig = std::static_pointer_cast<const T>(std::move(newConfig));
        UpdateAvailable.Raise();
    }

    Event<> UpdateAvailable;

private:
    std::shared_ptr<const T> _config;
    std::shared_ptr<const T> _latestConfig;
};

} // namespace pitfold
