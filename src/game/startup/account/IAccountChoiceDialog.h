#pragma once

#include "core/async/Task.h"
#include "core/object/Ref.h"

namespace pitfold {

struct AccountInfo;

/// A dialog that sets two accounts side by side and lets the player keep one. Start-up asks it without holding the
/// component; `StateConflictDialog` and `RestoreAccountDialog` are the ones.
class IAccountChoiceDialog {
public:
    /// The one that shows this device's progress beside the backend's; empty until its template is loaded.
    static Ref<IAccountChoiceDialog> StateConflict();
    /// The one that offers the account that another device shared; empty until its template is loaded.
    static Ref<IAccountChoiceDialog> RestoreAccount();

    /// Gives true for the remote account. A spinner then shows until `Close`.
    virtual Task<bool> ShowWithSelection(const AccountInfo& remoteAccount, const AccountInfo& localAccount) = 0;
    virtual void Close() = 0;

protected:
    ~IAccountChoiceDialog() = default;
};

} // namespace pitfold
