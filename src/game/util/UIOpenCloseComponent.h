#pragma once

#include "engine/scene/Component.h"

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

} // namespace pitfold
