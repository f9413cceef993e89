#pragma once

#include "engine/scene/Component.h"
#include "game/ui/screens/FooterLock.h"
#include "game/ui/screens/ScreenLifetime.h"
#include "game/ui/screens/UIScreensTracker.h"

namespace pitfold {

/// Something that lies hidden in the scene, and is opened and closed by direct calls. A call that its state does not
/// allow does nothing. Buttons may name the handlers "Open" and "Close".
class UIOpenCloseComponent : public Component {
public:
    enum class States { Closed, Opening, Open, Closing };

    States State() const { return _state; }

    virtual void Open() = 0;
    virtual void OpenImmediate() = 0;
    virtual void Close() = 0;
    virtual void CloseImmediate() = 0;

    /// When an animated open begins, when any open has ended, and when a close has ended.
    Event<> onOpening;
    Event<> OnOpen;
    Event<> OnClose;

protected:
    virtual void OnOpening() {}
    virtual void OnOpened() {}
    virtual void OnClosing() {}
    virtual void OnClosed() {}

    States _state = States::Closed;
};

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
