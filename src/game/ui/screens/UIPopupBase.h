#pragma once

#include "game/ui/screens/FooterLock.h"
#include "game/ui/screens/ScreenLifetime.h"
#include "game/ui/screens/UIScreensTracker.h"
#include "game/util/UIOpenCloseComponent.h"

namespace pitfold {

/// Counts as an open screen, locks the home footer and, given an "analyticsId", reports itself as a menu.
class UIPopupBase : public UIOpenCloseComponent, public IPopup {
public:
    void Describe(Fields& fields) override;

    /// Whether any of them shows, from the start of its opening to the end of its closing. The screens tracker counts
    /// one only once its opening has ended.
    static bool IsAnyShowing();

    /// The owner of what this opening starts, from `BeginOpen` until the close has been told, or the popup goes.
    /// Outside an opening it has ended already.
    Owner WhileOpen() const { return _lifetime.WhileOpen(); }

protected:
    void OnOpened() override;
    void OnClosed() override;

    /// The four changes of state, for subclasses to put their animation between.
    void BeginOpen();
    /// Begins the opening's lifetime ahead of `BeginOpen`, for what must be in place before its hooks run.
    void BeginLifetime() { _lifetime.Begin(); }
    void EndOpen();
    void BeginClose();
    void EndClose();

private:
    std::string _analyticsId;
    FooterLock _footerLock;
    ScreenLifetime _lifetime;
};

} // namespace pitfold
