#pragma once

#include "core/async/Task.h"
#include "core/object/Object.h"
#include "game/registry/FeatureRegistration.h"

namespace pitfold {

class RateUsPopup;

/// Asks a player who has just won to rate the game, from a set level on, and again on some played days after a
/// "later". A player who rated or sent feedback is never asked again. One lives while the game scene does.
class RateUsManager final : public Object, public IBootedFeature {
public:
    RateUsManager();
    void Dispose() override;

    /// Null outside the game scene.
    static RateUsManager* Instance() { return _instance; }

    /// Set by a win and cleared by a loss or a quit: the game flow's last won level. Kept over scene reloads.
    static bool DidPlayerJustWin();
    static bool WillShowPopup();
    /// Queues the popup with the automatic popups when it is due.
    static Task<> DisplayPopupIfAppropriate();
    /// Opens the popup, and ends once the player is done with it and what it leads to.
    static Task<bool> ShowPopup();
    static void DoOpenPopup(RateUsPopup& popup, Action onCloseCallback);
    /// Only the first "later" is kept: the returns count from it.
    static void RegisterRateLaterSelected();
    static void SetHasRated(bool value);
    static void SetHasGivenFeedback(bool value);

private:
    static inline RateUsManager* _instance = nullptr;
};

} // namespace pitfold
