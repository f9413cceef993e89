#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class TextLabel;
struct StoreItemData;

/// Says that a purchase went through, over whatever screen it was made from. Closing it lets the goods fly home.
class UIPurchaseSuccess final : public UIPopup {
public:
    /// The name of its node in the game scene, where there is one of it.
    static constexpr const char* SceneName = "PurchaseSuccessPopup";
    static Ref<UIPurchaseSuccess> InScene();

    void Describe(Fields& fields) override;
    void OpenWithDetails(const StoreItemData& item);

private:
    Ref<TextLabel> _productName;
};

/// Says that nothing was bought, and why.
class UIPurchaseCanceled final : public UIPopup {
public:
    /// The name of its node in the game scene, where there is one of it.
    static constexpr const char* SceneName = "PurchaseCanceledPopup";
    static Ref<UIPurchaseCanceled> InScene();

    void Describe(Fields& fields) override;
    void OpenWithMessage(const std::string& message);

private:
    Ref<TextLabel> _message;
};

} // namespace pitfold
