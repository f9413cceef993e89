#pragma once

#include "game/ui/widgets/ConfirmationDialog.h"

namespace pitfold {

/// Tells the donor's player that the account has moved to another device.
class AccountTransferCompletedDialog final : public ConfirmationDialog {
public:
    static Ref<AccountTransferCompletedDialog> Instance() { return _instance; }

private:
    void OnAwake() override;

    static inline Ref<AccountTransferCompletedDialog> _instance;
};

} // namespace pitfold
