#include "game/startup/account/AccountTransferCompletedDialog.h"

namespace pitfold {

REGISTER_TYPE(AccountTransferCompletedDialog);

void AccountTransferCompletedDialog::OnAwake() {
    _instance = this;
}

} // namespace pitfold
