#include "game/util/async/UserInteractionManager.h"

#include "engine/scene/Component.h"
#include "engine/ui/MenuNavigator.h"

namespace pitfold {
namespace {

OrderedMap<std::string, Ref<IUserInteractionProvider>> registeredProviders;
std::set<std::string> disabledInteractions;

/// A screen that switches its input off while an animation of its own plays would let the back key go by, for seconds.
/// Its input comes back on for the key: its back button closes it then, and the close ends what was playing, as it
/// does for a close that comes once the animation is over.
void LetTheBackKeyThrough(const Ref<Node>& backButton) {
    for (Ref<Node> holder = backButton; holder; holder = holder->Parent())
        for (const Ref<Component>& component : holder->GetAll<Component>())
            if (const Ref<IUserInteractionProvider> busy = component.As<IUserInteractionProvider>();
                busy && !busy->CanUserInteract())
                busy->SetInteractionEnabled(true);
}

[[maybe_unused]] const bool BackKeyLetThrough = (MenuNavigator::SetBeforeBack(LetTheBackKeyThrough), true);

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
