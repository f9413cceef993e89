#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class TextLabel;

/// One account's card in a dialog that asks which to keep. Its template is "screens/startup/account_details".
class AccountDetailsView : public Component {
public:
    void Describe(Fields& fields) override;

    void Setup(bool isEnabled, const std::string& playerName, int level, int coins);
    void Setup(bool isEnabled, const std::string& playerName, int level, int coins, const std::string& lastUsedTime);

private:
    Ref<TextLabel> _playerNameText;
    Ref<TextLabel> _levelText;
    Ref<TextLabel> _coinsText;
    Ref<TextLabel> _lastUsedTimeText;
};

} // namespace pitfold
