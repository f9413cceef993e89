#pragma once

#include "game/framework/popups/AutoPopupRequest.h"

namespace pitfold {

class ISaveGame;

struct PopupManagerInitializationParameters {
    bool IsEnabled = false;
    /// JSON texts: the limits, the weekday schedule and the rule of each popup.
    std::string Config;
    std::string Schedule;
    std::string PopupConfig;
    /// In UTC; one outside 0 to 23 counts as 8.
    int ViewCounterResetHour = 0;
    std::shared_ptr<ISaveGame> SaveGame;
    /// Whether a screen shows now, such as one that the player has just opened from a badge. No automatic popup opens
    /// over it: it waits until the screen has closed.
    std::function<bool()> IsScreenShowing;
};

/// Features do not open their automatic popups themselves: they ask here. Switched on, the manager queues them and
/// shows a chosen few at the end of the home checks; switched off, it shows each one at once.
class IPopupManager {
public:
    /// Survives scene reloads, and with it the configuration that it was made with.
    static inline std::shared_ptr<IPopupManager> Instance;
    /// Does nothing while there is an instance.
    static void InitializeInstance(const PopupManagerInitializationParameters& parameters);
    static void Destroy() { Instance.reset(); }

    virtual ~IPopupManager() = default;

    /// The pass of one home visit. It forgets every request, however it ends.
    virtual Task<> OnHomeAsync() = 0;
    /// Ends at once if the request was queued, or else when its popup has closed.
    virtual Task<> RegisterRequest(AutoPopupRequest request) = 0;
    virtual void Clear() = 0;

    /// The game scene has started again, and with it a new visit of the home screen. A request still waiting for a
    /// screen of the old one to close is let go: its feature asks again.
    virtual void BeginHomeVisit() {}
};

} // namespace pitfold
