/*
 * Shows one account's name, level and coins, and on request when it was last used. The longer
 * Setup builds on the shorter one.
 */
#include "game/startup/account/AccountDetailsView.h"

#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(AccountDetailsView);

void AccountDetailsView::Describe(Fields& fields) {
    fields("_playerNameText", _playerNameText);
    fields("_levelText", _levelText);
    fields("_coinsText", _coinsText);
    fields("_lastUsedTimeText", _lastUsedTimeText);
}

// This overload leaves the last-used text as it is, neither filled nor hidden, so a view that was
// given a time before goes on showing it.
void AccountDetailsView::Setup(bool isEnabled, const std::string& playerName, int level, int coins) {
    SetActive(isEnabled);
    _playerNameText->SetPlainText(playerName);
    _levelText->SetText(std::to_string(level));
    _coinsText->SetText(std::to_string(coins));
}

void AccountDetailsView::Setup(bool isEnabled, const std::string& playerName, int level, int coins,
                               const std::string& lastUsedTime) {
    Setup(isEnabled, playerName, level, coins);
    _lastUsedTimeText->SetActive(true);
    _lastUsedTimeText->SetText(lastUsedTime);
}

} // namespace pitfold
