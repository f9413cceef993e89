#include "game/util/async/UserInteractionManager.h"

namespace pitfold {
namespace {

OrderedMap<std::string, Ref<IUserInteractionProvider>> registeredProviders;
std::set<std::string> disabledInteractions;

} // namespace

void UserInteractionManager::RegisterProvider(const std::string& key, Ref<IUserInteractionProvider> provider) {
    registeredProviders[key] = provider;
}

void UserInteractionManager::UnregisterProvider(const std::string& key) {
    registeredProviders.erase(key);
    disabledInteractions.erase(key);
}

void UserInteractionManager::SetInteractionEnabled(const std::string& key, bool enabled) {
    if (!registeredProviders.contains(key)) return;
    const Ref<IUserInteractionProvider> provider = registeredProviders.at(key);
    if (!provider) return UnregisterProvider(key);

    if (enabled)
        disabledInteractions.erase(key);
    else
        disabledInteractions.insert(key);
    provider->SetInteractionEnabled(enabled);
}

void UserInteractionManager::SetAllInteractionsEnabled(bool enabled) {
    const auto providers = registeredProviders;
    for (const auto& [key, provider] : providers)
        SetInteractionEnabled(key, enabled);
}

bool UserInteractionManager::IsInteractionEnabled(const std::string& key) {
    return !disabledInteractions.contains(key);
}

UserInteractionManager::Suspension::Suspension(std::optional<std::string> key) : _key(std::move(key)) {
    SetEnabled(false);
}

UserInteractionManager::Suspension::~Suspension() {
    Log::Guarded([this] { SetEnabled(true); });
}

void UserInteractionManager::Suspension::SetEnabled(bool enabled) const {
    if (_key)
        SetInteractionEnabled(*_key, enabled);
    else
        SetAllInteractionsEnabled(enabled);
}

} // namespace pitfold
