/*
 * Lets other code open the dialog through a free function: the component stores itself in a static
 * on waking, and `Open` forwards to it.
 */
#include "game/startup/account/AccountTransferCompletedDialog.h"

#include "game/startup/account/AccountTransferCompletedPrompt.h"

namespace pitfold {

REGISTER_TYPE(AccountTransferCompletedDialog);

void AccountTransferCompletedDialog::OnAwake() {
    _instance = this;
}

Task<> AccountTransferCompletedPrompt::Open() {
    return AccountTransferCompletedDialog::Instance()->Open();
}

} // namespace pitfold
