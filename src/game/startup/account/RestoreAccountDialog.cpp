/*
 * Lets the player pick between two accounts and hands the answer back as a task. ShowWithSelection
 * opens the dialog and returns the task, a registered handler completes it through Choose, and the
 * dialog then stays open with its spinner until the caller runs Close.
 */
#include "game/startup/account/RestoreAccountDialog.h"

#include "engine/scene/Handlers.h"
#include "game/save/identity/AccountInfo.h"
#include "game/startup/account/AccountDetailsView.h"

namespace pitfold {

REGISTER_TYPE(RestoreAccountDialog);

Ref<IAccountChoiceDialog> IAccountChoiceDialog::RestoreAccount() {
    return RestoreAccountDialog::Instance();
}
REGISTER_HANDLER(RestoreAccountDialog, OnChooseCloud);
REGISTER_HANDLER(RestoreAccountDialog, OnChooseLocal);

void RestoreAccountDialog::Describe(Fields& fields) {
    fields("_remoteAccountDetails", _remoteAccountDetails);
    fields("_localAccountDetails", _localAccountDetails);
    fields("_loadingSpinnerView", _loadingSpinnerView);
}

void RestoreAccountDialog::OnCreate() {
    _instance = this;
    Close();
}

Task<bool> RestoreAccountDialog::ShowWithSelection(const AccountInfo& remoteAccount, const AccountInfo& localAccount) {
    const auto fill = [](Ref<AccountDetailsView> card, const AccountInfo& account) {
        card->Setup(true, account.PlayerName.value_or(""), account.Level, account.Coins);
    };
    SetActive(true);
    // A fresh source for each showing, so that an earlier answer cannot complete the new task.
    _choice = {};
    fill(_remoteAccountDetails, remoteAccount);
    fill(_localAccountDetails, localAccount);
    return _choice.GetTask();
}

void RestoreAccountDialog::Close() {
    _loadingSpinnerView->SetActive(false);
    SetActive(false);
}

void RestoreAccountDialog::Choose(bool remote) {
    // The spinner goes on before the result: a waiter that calls Close at once would otherwise
    // have the spinner switched on again behind it.
    _loadingSpinnerView->SetActive(true);
    _choice.SetResult(remote);
}

} // namespace pitfold
