#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class TextLabel;
struct RewardSettings;

/// One reward of the season pass: its kind on every icon of the widget, and its amount beneath.
class UISeasonPassReward final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetItem(const RewardSettings& reward);
    void SetAmount(const std::string& text);

private:
    std::vector<Ref<Image>> iconsList;
    Ref<TextLabel> amountText;
};

} // namespace pitfold
