#pragma once

#include "core/Log.h"
#include "core/async/Task.h"
#include "core/object/Ref.h"

namespace pitfold {

/// A screen that can stop reacting to taps while a flow runs.
class IUserInteractionProvider {
public:
    virtual ~IUserInteractionProvider() = default;
    virtual void SetInteractionEnabled(bool enabled) = 0;
    virtual bool CanUserInteract() const = 0;
};

/// Switches the input of registered screens off and on. Nothing counts nesting: whoever ends first switches it back on.
class UserInteractionManager {
public:
    static void RegisterProvider(const std::string& key, Ref<IUserInteractionProvider> provider);
    static void UnregisterProvider(const std::string& key);
    /// Does nothing for a key that has no provider.
    static void SetInteractionEnabled(const std::string& key, bool enabled);
    static void SetAllInteractionsEnabled(bool enabled);
    static bool IsInteractionEnabled(const std::string& key);

    /// `operation` returns a task, and is started once input is off. If that task has no result, its failure is logged
    /// here instead of being passed on.
    template <class Operation, class Result = std::invoke_result_t<Operation&>>
    static Result ExecuteWithInteractionDisabled(std::string key, Operation operation) {
        const Suspension suspension(std::move(key));
        if constexpr (std::same_as<Result, Task<>>) {
            try {
                co_await operation();
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        } else {
            co_return co_await operation();
        }
    }

    template <class Operation, class Result = std::invoke_result_t<Operation&>>
    static Result ExecuteWithAllInteractionsDisabled(Operation operation) {
        const Suspension suspension(std::nullopt);
        co_return co_await operation();
    }

private:
    /// Keeps one key, or all of them, switched off for as long as it exists.
    class Suspension {
    public:
        explicit Suspension(std::optional<std::string> key);
        ~Suspension();
        Suspension(const Suspension&) = delete;

    private:
        void SetEnabled(bool enabled) const;

        std::optional<std::string> _key;
    };
};

} // namespace pitfold
