#pragma once

#include "core/async/Task.h"
#include "core/object/Ref.h"

namespace pitfold {

class UIBeginnerOfferBadge;

/// The beginner pack: while the shop lists it and the player has reached its level, a home badge opens its popup,
/// and the popup opens by itself at most once a day. It lives for the whole run.
class IAPBeginnerOfferManager {
public:
    static IAPBeginnerOfferManager& Instance();

    bool IsOfferActive() const { return _isOfferActive; }
    /// Shows or hides the home badge with it.
    void SetIsOfferActive(bool value);
    void ToggleHomeButton(bool toggle);
    bool TryOpenDailyPopUpForBO() const;
    /// A home check: asks the pop-up manager to show the popup, when its day has come.
    Task<> CheckHomeScreen();

    /// The badge of this boot of the game scene.
    Ref<UIBeginnerOfferBadge> Badge;

private:
    bool _isOfferActive = false;
};

} // namespace pitfold
