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
    Ref<Image> _background;
    Ref<Node> _popup;

private:
    PopupMotion _motion;
};

} // namespace pitfold
