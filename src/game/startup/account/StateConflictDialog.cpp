/*
 * Shows two versions of the player's progress and returns the choice as a task. ShowWithSelection
 * fills the cards and subscribes the two buttons for the time of `_asking`; a click completes the
 * task, and Close ends the subscriptions and hides everything.
 */
#include "game/startup/account/StateConflictDialog.h"

#include "engine/ui/controls/Button.h"
#include "game/save/identity/AccountInfo.h"
#include "game/startup/account/AccountDetailsView.h"

namespace pitfold {
namespace {

// A missing player name leaves the name empty. The card gets Level + 1, so an account with Level 4
// shows 5.
void FillCard(AccountDetailsView& card, const AccountInfo& account) {
    card.Setup(true, account.PlayerName.value_or(""), account.Level + 1, account.Coins,
               account.LastUsedTime.ToLocalTime().ToString());
}

} // namespace

REGISTER_TYPE(StateConflictDialog);

Ref<IAccountChoiceDialog> IAccountChoiceDialog::StateConflict() {
    return StateConflictDialog::Instance();
}

void StateConflictDialog::Describe(Fields& fields) {
    fields("_remoteAccountDetails", _remoteAccountDetails);
    fields("_localAccountDetails", _localAccountDetails);
    fields("_chooseRemoteButton", _chooseRemoteButton);
    fields("_chooseLocalButton", _chooseLocalButton);
    fields("_loadingSpinnerView", _loadingSpinnerView);
}

void StateConflictDialog::OnCreate() {
    _instance = this;
    SetActive(false);
}

Task<bool> StateConflictDialog::ShowWithSelection(const AccountInfo& remoteAccount, const AccountInfo& localAccount) {
    SetActive(true);
    // Replaced before the buttons are subscribed, so a click can only answer the current question.
    _taskCompletionSource = {};
    FillCard(*_localAccountDetails, localAccount);
    FillCard(*_remoteAccountDetails, remoteAccount);
    // Must come before the subscriptions, because they are bound to the lifespan that Current()
    // gives.
    _asking.Begin();
    _chooseRemoteButton->OnClick.Subscribe(_asking.Current(), this, &StateConflictDialog::OnRemoteSelected);
    _chooseLocalButton->OnClick.Subscribe(_asking.Current(), this, &StateConflictDialog::OnLocalSelected);
    return _taskCompletionSource.GetTask();
}

void StateConflictDialog::Close() {
    // Ends the button subscriptions, so that the next showing does not add a second pair to them.
    _asking.End();
    _loadingSpinnerView->SetActive(false);
    SetActive(false);
}

// The spinner comes first: whoever waits for the choice may close the dialog straight away.
void StateConflictDialog::OnRemoteSelected() {
    _loadingSpinnerView->SetActive(true);
    _taskCompletionSource.SetResult(true);
}

void StateConflictDialog::OnLocalSelected() {
    _loadingSpinnerView->SetActive(true);
    _taskCompletionSource.SetResult(false);
}

} // namespace pitfold
