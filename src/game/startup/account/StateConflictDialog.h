#pragma once

#include "core/object/Lifespan.h"
#include "engine/scene/Component.h"
#include "game/startup/account/IAccountChoiceDialog.h"

namespace pitfold {

class AccountDetailsView;
class Button;
struct AccountInfo;

/// Shows the progress on this device beside that on the backend, and lets the player keep one.
class StateConflictDialog : public Component, public IAccountChoiceDialog {
public:
    static Ref<StateConflictDialog> Instance() { return _instance; }

    /// Gives true for the backend's progress. A spinner then shows until `Close`.
    Task<bool> ShowWithSelection(const AccountInfo& remoteAccount, const AccountInfo& localAccount) override;
    void Close() override;

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnRemoteSelected();
    void OnLocalSelected();

    static inline Ref<StateConflictDialog> _instance;
    Ref<AccountDetailsView> _remoteAccountDetails;
    Ref<AccountDetailsView> _localAccountDetails;
    Ref<Button> _chooseRemoteButton;
    Ref<Button> _chooseLocalButton;
    Ref<Node> _loadingSpinnerView;
    CompletionSource<bool> _taskCompletionSource;
    /// While it asks.
    Lifespan _asking;
};

} // namespace pitfold
