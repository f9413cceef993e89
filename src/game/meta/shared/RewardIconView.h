#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class TextLabel;
struct RewardSettings;

/// One reward's picture with its amount. The template is "screens/rewards/RewardIcon".
class RewardIconView : public Component {
public:
    void Describe(Fields& fields) override;

    void SetReward(const RewardSettings& reward);
    void Clear();

    /// What an icon of the season pass writes under a reward: coins bare, times in minutes, anything else as a count.
    static std::string AmountText(const RewardSettings& reward);

private:
    void Show(const RewardSettings& reward);

    Ref<Image> iconImage;
    Ref<TextLabel> amountText;
    Ref<Node> amountContainer;
};

} // namespace pitfold
