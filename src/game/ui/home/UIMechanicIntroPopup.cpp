#include "game/ui/home/HomeFeedback.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

/// Introduces one mechanic of the levels. Its screen id becomes a player flag, so that it shows only once.
class UIMechanicIntroPopup : public UIScreenBase {
    Task<> ActionAfterClose() override {
        HomeFeedback::AddFlag(ID());
        co_return;
    }
};

REGISTER_TYPE(UIMechanicIntroPopup);

} // namespace pitfold
