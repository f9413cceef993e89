#pragma once

#include "game/ui/screens/UIScreenBase.h"
#include "platform/store/StoreEvents.h"

namespace pitfold {

class TextLabel;

/// Says how a purchase ended, as it is told: a success look, or a failure look with whether the player cancelled.
/// Opened by id with the parameters `ResultKey` (bool) and `ErrorKey` (a `PurchaseFailureReason`).
class UIPurchaseResultScreen final : public UIScreenBase {
public:
    static constexpr const char* Id = "Purchase Result";
    static constexpr const char* ResultKey = "resultKey";
    static constexpr const char* ErrorKey = "errorKey";

    void Describe(Fields& fields) override;

private:
    void RetrievingScreenDataFromParameters() override;
    Task<> ActionBeforeOpen() override;

    Ref<TextLabel> _titleText;
    Ref<Node> _successGo;
    Ref<Node> _failedGo;
    Ref<TextLabel> _failedText;
    bool _success = false;
    std::optional<PurchaseFailureReason> _error;
};

} // namespace pitfold
