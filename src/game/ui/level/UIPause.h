#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

/// Holds the level still, and offers to resume, to change the settings or to quit.
class UIPause final : public UIPopup {
public:
    /// Stops the timer and the items, or lets them go on.
    static void HoldLevel(bool held);

    void OnResumeClicked();
    void OnQuitClicked() { CloseFor(Next::QuitConfirm); }
    void OnSettings() { CloseFor(Next::Settings); }

private:
    enum class Next { Level, QuitConfirm, Settings };

    void OnOpening() override;
    void OnClosed() override;
    void CloseFor(Next next);

    Next _next = Next::Level;
};

} // namespace pitfold
