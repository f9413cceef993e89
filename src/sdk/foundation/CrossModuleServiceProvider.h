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

/// A module that supplies several services from one instance. It joins once, with
/// `REGISTER_EXTENSION(IServiceModule, Module)`, and derives from a `ProvidesService<T>` for each service.
class IServiceModule {
public:
    virtual ~IServiceModule() = default;
};

/// One service of an `IServiceModule`: several of them cannot each override `GetService`.
template <class T>
class ProvidesService : public IServiceProvider<T> {
public:
    std::shared_ptr<T> GetService() final { return Provide(std::type_identity<T>{}); }

protected:
    virtual std::shared_ptr<T> Provide(std::type_identity<T>) = 0;
};

/// Lets one module of the SDK use a service without knowing which other module supplies it.
class CrossModuleServiceProvider {
public:
    /// By the module's class name. The default is 0.
    static void SetPriority(const std::string& typeName, int priority) { _priorities[typeName] = priority; }

    /// From the module of the highest priority, the first among equals; null when no module supplies a `T`.
    template <class T>
    static std::shared_ptr<T> GetService() {
        static const auto modules = [] {
            std::vector<std::shared_ptr<IServiceProvider<T>>> found = Extensions<IServiceProvider<T>>::CreateAll();
            for (const std::shared_ptr<IServiceModule>& module : SharedModules())
                if (auto provider = std::dynamic_pointer_cast<IServiceProvider<T>>(module)) found.push_back(provider);
            return found;
        }();
        const auto best = std::ranges::max_element(modules, {}, [](const auto& module) {
            const IServiceProvider<T>& instance = *module;
            return _priorities[TypeName(typeid(instance))];
        });
        return best == modules.end() ? nullptr : (*best)->GetService();
    }

private:
    /// Made once, on the first request, and kept for every later one.
    static const std::vector<std::shared_ptr<IServiceModule>>& SharedModules() {
        static const auto modules = Extensions<IServiceModule>::CreateAll();
        return modules;
    }

    static inline std::map<std::string, int> _priorities;
};

} // namespace pitfold
