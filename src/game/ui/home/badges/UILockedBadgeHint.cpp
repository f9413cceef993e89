/*
 * Tells the player, in a tooltip, which feature a locked badge hides and at which level it opens.
 * The badge stores the level on its locked look with SetLevel; a tap then comes in through the
 * registered ShowLockedHint handler or through Show. While the level is zero, neither shows
 * anything.
 */
#include "game/ui/home/badges/UILockedBadgeHint.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/Strings.h"
#include "game/tooltips/TooltipProxy.h"

namespace pitfold {

REGISTER_TYPE(UILockedBadgeHint);
REGISTER_HANDLER(UILockedBadgeHint, ShowLockedHint);

void UILockedBadgeHint::Describe(Fields& fields) {
    fields("feature", Feature);
}

void UILockedBadgeHint::SetLevel(const Ref<Node>& lockedLook, int level) {
    if (const Ref<UILockedBadgeHint> hint = lockedLook ? lockedLook->Get<UILockedBadgeHint>() : nullptr)
        hint->_level = level;
}

bool UILockedBadgeHint::Show(const Ref<Node>& lockedLook) {
    const Ref<UILockedBadgeHint> hint = lockedLook ? lockedLook->Get<UILockedBadgeHint>() : nullptr;
    // False covers a null look, a look without a hint, and a hint whose level was not set.
    if (!hint || hint->_level <= 0) return false;
    hint->ShowLockedHint();
    return true;
}

void UILockedBadgeHint::ShowLockedHint() {
    if (_level <= 0) return;
    TooltipProxy::ShowTooltip(RectTransform::Of(GetNode()),
                              Strings::Format("home_badge_locked_hint", Strings::Resolve(Feature), _level));
}

} // namespace pitfold
