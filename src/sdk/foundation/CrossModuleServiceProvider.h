#pragma once

#include <map>

#include "sdk/foundation/Extensions.h"

namespace pitfold {

/// A module that can supply a `T`. It joins with `REGISTER_EXTENSION(IServiceProvider<T>, Module)`.
template <class T>
class IServiceProvider {
public:
    virtual ~IServiceProvider() = default;
    virtual std::shared_ptr<T> GetService() = 0;
};

/// Lets one module of the SDK use a service without knowing which other module supplies it.
class CrossModuleServiceProvider {
public:
    /// By the module's class name. The default is 0.
    static void SetPriority(const std::string& typeName, int priority) { _priorities[typeName] = priority; }

    /// From the module of the highest priority, the first among equals; null when no module supplies a `T`.
    template <class T>
    static std::shared_ptr<T> GetService() {
        static const auto modules = Extensions<IServiceProvider<T>>::CreateAll();
        const auto best = std::ranges::max_element(modules, {}, [](const auto& module) {
            const IServiceProvider<T>& instance = *module;
            return _priorities[TypeName(typeid(instance))];
        });
        return best == modules.end() ? nullptr : (*best)->GetService();
    }

private:
    static inline std::map<std::string, int> _priorities;
};

} // namespace pitfold
