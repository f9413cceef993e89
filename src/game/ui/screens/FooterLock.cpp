/*
 * Locks the home footer under one name and later unlocks that same footer, even if the manager has
 * another by then.
 */
#include "game/ui/screens/FooterLock.h"

#include "game/ui/home/UIFooter.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

Ref<UIFooter> TheFooter() {
    const Ref<UIManager> manager = UIManager::Instance();
    return manager ? manager->Footer : nullptr;
}

} // namespace

void FooterLock::Take(std::string name) {
    const Ref<UIFooter> footer = TheFooter();
    // While a lock is held, a second Take is ignored even under another name: "a" then "b" leaves
    // "a".
    if (!footer || !_heldName.empty()) return;
    _heldName = std::move(name);
    _footer = footer;
    footer->AddFooterLock(_heldName);
}

void FooterLock::Release() {
    const std::string name = std::exchange(_heldName, {});
    if (const Ref<UIFooter> footer = std::exchange(_footer, {}); footer && !name.empty())
        footer->RemoveFooterLock(name);
}

} // namespace pitfold
