#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Animator;
class Button;
class Toggle;

/// A row of stars and a button that submits the rating.
class RatingPopupView : public Component {
public:
    void Describe(Fields& fields) override;

    void Show();
    void Hide();

    /// From 1 to the number of stars.
    Event<int> OnRate;

private:
    void OnCreate() override;
    void OnAnyStarSelected(int index);

    Ref<Animator> animator;
    std::vector<Ref<Toggle>> stars;
    Ref<Button> rateButton;
    int _selectedStarIndex = 0;
};

} // namespace pitfold
