/*
 * Runs the two popups of the rate-us flow and makes sure that whoever started it hears of its end
 * once. The continuation given to `RateUsPopup::Open` is held until the popup closes, or is handed
 * on to the feedback popup when the player presses thumbs down. Each button handler first checks
 * that the popup takes input, then records the answer with `RateUsManager` and closes.
 */
#include "game/rateus/RateUsPopup.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/controls/TextInput.h"
#include "game/rateus/RateUsManager.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

REGISTER_TYPE(FeedbackPopup);
REGISTER_HANDLER(FeedbackPopup, OnSendButtonClicked);
REGISTER_HANDLER(FeedbackPopup, OnCloseButtonClicked);
REGISTER_TYPE(RateUsPopup);
REGISTER_HANDLER(RateUsPopup, OnThumbsUpButtonClick);
REGISTER_HANDLER(RateUsPopup, OnThumbsDownButtonClick);
REGISTER_HANDLER(RateUsPopup, OnCloseButtonClick);

void FeedbackPopup::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("inputField", _inputField);
}

void FeedbackPopup::OnCreate() {
    if (State() == States::Closed) SetActive(false);
}

// An empty text is ignored and the popup stays open. Sending marks feedback as given, which ends
// further prompts.
void FeedbackPopup::OnSendButtonClicked() {
    if (!TakesInput() || !_inputField || _inputField->GetText().empty()) return;
    Analytics::CustomEvent("Feedback", Json::Object({{"value", _inputField->GetText()}}));
    RateUsManager::SetHasGivenFeedback(true);
    Close();
}

// Leaving without writing counts as a "later", just as closing the first popup does.
void FeedbackPopup::OnCloseButtonClicked() {
    if (!TakesInput()) return;
    RateUsManager::RegisterRateLaterSelected();
    Close();
}

// Empties the field for the next opening, whether the text was sent or not.
void FeedbackPopup::OnClosed() {
    UIPopup::OnClosed();
    if (_inputField) _inputField->SetTextWithoutNotify("");
}

void RateUsPopup::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("feedbackPopup", _feedbackPopup);
    fields("appStoreID", _appStoreId);
}

// The native popup is static and made once, but `Init` runs for every popup created, since the
// store id comes from the template. The node is hidden only while closed, so a popup that is
// already opening stays visible.
void RateUsPopup::OnCreate() {
    if (!_nativePopup) _nativePopup = std::make_unique<AndroidNativePopup>();
    _nativePopup->Init(_appStoreId);
    if (State() == States::Closed) SetActive(false);
}

void RateUsPopup::Open() {
    _hasRated = false;
    UIPopup::Open();
}

void RateUsPopup::Open(Action continuation) {
    _continuationCallback = std::move(continuation);
    Open();
}

// The popup stays open under the store's flow, so `_hasRated` blocks all three buttons until
// `OnNativeFlowEnded` closes it. The saved mark is set on the tap itself, whatever the flow
// reports later.
void RateUsPopup::OnThumbsUpButtonClick() {
    if (!TakesInput() || _hasRated) return;
    _hasRated = true;
    _nativePopup->Show(this, [this](bool didRate) { OnNativeFlowEnded(didRate); });
    RateUsManager::SetHasRated(true);
}

void RateUsPopup::OnNativeFlowEnded(bool didRate) {
    Log::Info("[RateUs] The review flow ended{}", didRate ? "" : " without a review");
    Close();
}

void RateUsPopup::OnThumbsDownButtonClick() {
    if (!TakesInput() || _hasRated) return;
    // Taken out before `Close`, so that `OnClosed` finds nothing to run and the flow goes on into
    // the feedback popup.
    Action continuation = std::exchange(_continuationCallback, nullptr);
    Close();
    const Ref<FeedbackPopup> feedback = _feedbackPopup;
    // Heard once: the popup's opening ends with the close that it tells of.
    feedback->Open();
    feedback->OnClose.Subscribe(feedback->WhileOpen(), [continuation] {
        if (continuation) continuation();
    });
}

void RateUsPopup::OnCloseButtonClick() {
    if (!TakesInput() || _hasRated) return;
    RateUsManager::RegisterRateLaterSelected();
    Close();
}

void RateUsPopup::OnClosed() {
    UIPopup::OnClosed();
    // Emptied before it is called, so it runs once, and a continuation that opens this popup again
    // can store a new one.
    if (Action continuation = std::exchange(_continuationCallback, nullptr)) continuation();
}

} // namespace pitfold
