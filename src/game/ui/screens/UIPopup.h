#pragma once

#include "game/ui/screens/PopupMotion.h"
#include "game/ui/screens/UIPopupBase.h"

namespace pitfold {

/// A scene popup whose node "popup" springs in while its image "background" fades. Its template starts inactive.
/// New screens should be `UIScreenBase`s instead, which are made on demand.
class UIPopup : public UIPopupBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void OpenImmediate() override;
    /// Also while it is opening.
    void Close() override;
    void CloseImmediate() override;
    /// The handler for close buttons.
    virtual void ClosePopup() { Close(); }

protected:
    /// False once it has begun to close, when a second tap must not buy or leave again.
    bool TakesInput() const { return _state == States::Opening || _state == States::Open; }

    Ref<Image> _background;
    Ref<Node> _popup;
    PopupMotion _motion;
};

} // namespace pitfold
