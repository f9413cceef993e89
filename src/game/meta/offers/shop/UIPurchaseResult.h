#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class TextLabel;
struct StoreItemData;

/// Says that a purchase went through, over whatever screen it was made from. Closing it lets the goods fly home.
class UIPurchaseSuccess final : public UIPopup {
public:
    void Describe(Fields& fields) override;
    void OpenWithDetails(const StoreItemData& item);

private:
    Ref<TextLabel> _productName;
};

/// Says that nothing was bought, and why.
class UIPurchaseCanceled final : public UIPopup {
public:
    void Describe(Fields& fields) override;
    void OpenWithMessage(const std::string& message);

private:
    Ref<TextLabel> _message;
};

} // namespace pitfold
