/*
 * Fills the popup's texts from its view model before it opens, then turns a click on either button
 * into one answer: the matching callback runs and the popup closes.
 */
#include "game/ui/screens/UIModalWarningPopup.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(UIModalWarningPopup);

void UIModalWarningPopup::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("_title", _title);
    fields("_description", _description);
    fields("_warning", _warning);
    fields("_warningSection", _warningSection);
    fields("_confirmButton", _confirmButton);
    fields("_rejectButton", _rejectButton);
}

void UIModalWarningPopup::OnCreate() {
    // The lambdas read the view model at the click, not here, so subscribing once at creation
    // needs no view model yet.
    _confirmButton->OnClick.Subscribe(this, [this] { Answer(ViewModel->OnConfirm); });
    _rejectButton->OnClick.Subscribe(this, [this] { Answer(ViewModel->OnReject); });
}

Task<> UIModalWarningPopup::ActionBeforeOpen() {
    _title->SetText(Require(ViewModel, "the warning's view model")->Title);
    _description->SetText(ViewModel->Description);
    _warning->SetText(ViewModel->Warning);
    _warningSection->SetActive(!ViewModel->Warning.empty());
    return {};
}

void UIModalWarningPopup::Answer(Action answer) {
    // The buttons are still there while the popup shrinks away.
    if (IsClosing()) return;
    // The callback runs before the close begins; an empty one leaves the button just closing the
    // popup.
    if (answer) answer();
    Close();
}

} // namespace pitfold
