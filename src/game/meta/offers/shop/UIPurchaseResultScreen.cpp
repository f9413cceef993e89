/*
 * Turns the two opening parameters into one of two looks, success or failure, with a title to
 * match. ActionBeforeOpen reads only the members, so the parameters must have been retrieved
 * before it runs.
 */
#include "game/meta/offers/shop/UIPurchaseResultScreen.h"

#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(UIPurchaseResultScreen);

void UIPurchaseResultScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("titleText", _titleText);
    fields("successGo", _successGo);
    fields("failedGo", _failedGo);
    fields("failedText", _failedText);
}

void UIPurchaseResultScreen::RetrievingScreenDataFromParameters() {
    _success = GetParameter<bool>(ResultKey, false);
    // Stands for a missing error parameter, so it must differ from each reason that a caller
    // passes; it leaves _error empty.
    const PurchaseFailureReason none{-1};
    const PurchaseFailureReason error = GetParameter<PurchaseFailureReason>(ErrorKey, none);
    _error = error == none ? std::nullopt : std::optional(error);
}

Task<> UIPurchaseResultScreen::ActionBeforeOpen() {
    _successGo->SetActive(_success);
    _failedGo->SetActive(!_success);
    _titleText->SetKey(_success ? "purchase_newline_successful" : "purchase_canceled_title");
    // An empty _error equals neither reason, so a failure that came without one gets the generic
    // text.
    if (!_success)
        _failedText->SetKey(_error == PurchaseFailureReason::PlayerCancelled ? "the_purchase_was_cancelled"
                            : _error == PurchaseFailureReason::AlreadyOwned  ? "purchase_already_owned"
                                                                              : "purchase_generic_error");
    return UIScreenBase::ActionBeforeOpen();
}

} // namespace pitfold
