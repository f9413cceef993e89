#pragma once

#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class Button;
class TextLabel;

struct ModalWarningPopupViewModel : IScreenViewModel {
    std::string Title;
    std::string Description;
    /// Its section is hidden when this is empty.
    std::string Warning;
    Action OnConfirm;
    Action OnReject;
};

/// Asks the player to confirm or reject something. Its id is `UIScreenId::ModalWarningPopup`.
class UIModalWarningPopup final : public UIScreenBaseOf<ModalWarningPopupViewModel> {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    Task<> ActionBeforeOpen() override;
    void Answer(Action answer);

    Ref<TextLabel> _title;
    Ref<TextLabel> _description;
    Ref<TextLabel> _warning;
    Ref<Node> _warningSection;
    Ref<Button> _confirmButton;
    Ref<Button> _rejectButton;
};

} // namespace pitfold
