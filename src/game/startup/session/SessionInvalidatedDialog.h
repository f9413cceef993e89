#pragma once

#include "game/ui/widgets/ConfirmationDialog.h"

namespace pitfold {

/// Tells the player that the game is open on another device. It outlasts the scenes, since any upload may find that
/// out.
class SessionInvalidatedDialog final : public ConfirmationDialog {
public:
    static Ref<SessionInvalidatedDialog> Instance() { return _instance; }

private:
    void OnAwake() override;

    static inline Ref<SessionInvalidatedDialog> _instance;
};

} // namespace pitfold
