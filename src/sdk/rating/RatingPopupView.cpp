/*
 * Turns a row of toggles into one rating and drives the popup's visibility through an animator
 * flag.
 */
#include "sdk/rating/RatingPopupView.h"

#include "engine/anim/Animator.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"

namespace pitfold {
namespace {

constexpr const char* Visible = "IsVisible";

} // namespace

REGISTER_TYPE(RatingPopupView);

void RatingPopupView::Describe(Fields& fields) {
    fields("animator", animator);
    fields("stars", stars);
    fields("rateButton", rateButton);
}

void RatingPopupView::OnCreate() {
    for (int i = 0; i < int(stars.size()); ++i)
        stars[i]->OnValueChanged.Subscribe(this, [this, i] { OnAnyStarSelected(i); });
    // Indexes start at 0 and ratings at 1: the third star has index 2 and is sent as 3.
    rateButton->OnClick.Subscribe(this, [this] { OnRate.Raise(_selectedStarIndex + 1); });
}

void RatingPopupView::OnAnyStarSelected(int index) {
    // Notifying here would call this method again for the stars being changed, and move the
    // selection.
    for (int i = 0; i < int(stars.size()); ++i)
        stars[i]->SetOnWithoutNotify(i <= index);
    _selectedStarIndex = index;
}

void RatingPopupView::Show() {
    animator->SetBool(Visible, true);
}
void RatingPopupView::Hide() {
    animator->SetBool(Visible, false);
}

} // namespace pitfold
