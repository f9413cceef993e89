#pragma once

#include "core/object/Lifespan.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Button;
class TextLabel;

/// A link to one of the game's pages, with a badge for the coins that the first visit pays.
class UISettingsSocialButton final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Clicks are passed on between these two.
    void Initialize();
    void Uninitialize();
    void SetRewardContainerActive(bool active) { _rewardContaineer->SetActive(active); }
    void SetRewardText(int amount);

    Event<> ButtonPressed;

private:
    void OnClick() { ButtonPressed.Raise(); }

    Ref<Button> _button;
    Ref<TextLabel> _rewardText;
    Ref<Node> _rewardContaineer;
    Lifespan _passing;
};

} // namespace pitfold
