#pragma once

#include "engine/scene/Component.h"
#include "game/startup/account/IAccountChoiceDialog.h"

namespace pitfold {

class AccountDetailsView;
struct AccountInfo;

/// Asks whether to play on with the account that another device shared, or with the one on this device.
class RestoreAccountDialog : public Component, public IAccountChoiceDialog {
public:
    static Ref<RestoreAccountDialog> Instance() { return _instance; }

    void Describe(Fields& fields) override;

    /// Gives true for the shared account. A spinner then shows until `Close`.
    Task<bool> ShowWithSelection(const AccountInfo& remoteAccount, const AccountInfo& localAccount) override;
    void Close() override;
    void OnChooseCloud() { Choose(true); }
    void OnChooseLocal() { Choose(false); }

private:
    void OnCreate() override;
    void Choose(bool remote);

    static inline Ref<RestoreAccountDialog> _instance;

    Ref<AccountDetailsView> _remoteAccountDetails;
    Ref<AccountDetailsView> _localAccountDetails;
    Ref<Node> _loadingSpinnerView;
    CompletionSource<bool> _choice;
};

} // namespace pitfold
