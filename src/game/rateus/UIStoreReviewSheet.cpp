#include "game/rateus/UIStoreReviewSheet.h"

#include "core/Log.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "game/ui/screens/UIProxy.h"

namespace pitfold {

REGISTER_TYPE(UIStoreReviewSheet);
REGISTER_HANDLER(UIStoreReviewSheet, OnSubmitClicked);
REGISTER_HANDLER(UIStoreReviewSheet, OnNotNowClicked);

void UIStoreReviewSheet::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("_stars", _stars);
    fields("_submitButton", _submitButton);
}

Task<> UIStoreReviewSheet::ActionBeforeOpen() {
    // The subscriptions end with this opening, so opening the sheet again does not make a star
    // answer twice. Indexes start at 0, so the third star, index 2, chooses 3.
    for (size_t index = 0; index < _stars.size(); ++index)
        _stars[index]->OnClick.Subscribe(WhileOpen(), [this, index] { Choose(int(index) + 1); });
    Choose(0);
    return {};
}

// Choosing 3 leaves indexes 0 to 2 in colour and greys 3 and 4; choosing 0 greys every star and
// the submit button.
void UIStoreReviewSheet::Choose(int stars) {
    _chosen = stars;
    for (size_t index = 0; index < _stars.size(); ++index)
        _stars[index]->GetNode()->GetOrAdd<CanvasGroup>()->Grey = int(index) >= stars;
    // As in the store, nothing can be sent before a star is chosen.
    _submitButton->GetNode()->GetOrAdd<CanvasGroup>()->Grey = stars == 0;
}

void UIStoreReviewSheet::OnSubmitClicked() {
    // Checks the choice itself rather than relying on the greyed button.
    if (IsClosing() || !ViewModel || _chosen == 0) return;
    // Must be written before `Close`, as `Ask` reads the model once the screen has closed.
    ViewModel->Stars = _chosen;
    Log::Info("[Store] A review of {} stars was given on the test sheet; nothing is posted", _chosen);
    Close();
}

void UIStoreReviewSheet::OnNotNowClicked() {
    if (IsClosing()) return;
    Close();
}

// A failure to open or an exception ends as false, the same answer as leaving by Not now, so the
// caller's review flow can still finish.
Task<bool> UIStoreReviewSheet::Ask() {
    auto model = std::make_shared<StoreReviewSheetViewModel>();
    try {
        if (!co_await UIProxy::OpenScreenByIdAndWaitForCloseAsync(Id, model)) co_return false;
    } catch (const std::exception& error) {
        Log::Warning("[Store] The review sheet could not be shown: {}", error.what());
        co_return false;
    }
    co_return model->Stars > 0;
}

} // namespace pitfold
