#pragma once

#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class Button;

struct StoreReviewSheetViewModel : IScreenViewModel {
    /// The stars given, 1 to 5; 0 when the player left without sending.
    int Stars = 0;
};

/// The store's own review sheet, over the game, as a phone's store would show it: five stars, Submit or Not now. It
/// says plainly that nothing is posted anywhere.
class UIStoreReviewSheet final : public UIScreenBaseOf<StoreReviewSheetViewModel> {
public:
    static constexpr const char* Id = "Store Review Sheet";
    static constexpr int StarCount = 5;

    void Describe(Fields& fields) override;
    void OnSubmitClicked();
    void OnNotNowClicked();

    /// Shows the sheet and tells, once it has closed, whether a review was sent. False at once when it cannot show.
    static Task<bool> Ask();

private:
    Task<> ActionBeforeOpen() override;
    void Choose(int stars);

    std::vector<Ref<Button>> _stars;
    Ref<Button> _submitButton;
    int _chosen = 0;
};

} // namespace pitfold
