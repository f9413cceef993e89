/*
 * Keeps a label in step with the saved coin balance while enabled. Disabling ends the
 * subscription, so without the enable flag someone has to call Initialize again.
 */
#include "game/ui/widgets/rewards/UiCoinsCounterWidget.h"

#include "engine/ui/text/TextLabel.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

REGISTER_TYPE(UiCoinsCounterWidget);

void UiCoinsCounterWidget::Describe(Fields& fields) {
    fields("_coinsText", _coinsText);
    fields("initializeOnEnable", _initializeOnEnable);
}

void UiCoinsCounterWidget::OnEnable() {
    if (_initializeOnEnable && PfdSaveGame::Instance) Initialize();
}

void UiCoinsCounterWidget::Initialize() {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    _following.Begin();
    player.CoinsChanged.Subscribe(_following.Current(), this, &UiCoinsCounterWidget::OnCoinsChanged);
    // The event reports only changes, so the present balance is written here.
    SetCoins(player.Coins());
}

// With 500 coins and 120 pending it shows 380, and never less than 0. Subtracting in 64 bits
// avoids int overflow.
void UiCoinsCounterWidget::SetCoins(int coins) {
    const Ref<UIManager> ui = UIManager::Instance();
    const int pending = ui && ui->Home ? ui->Home->PendingCoins : 0;
    _coinsText->SetText(std::to_string(std::max<int64_t>(int64_t(coins) - pending, 0)));
}

void UiCoinsCounterWidget::OnDisable() {
    _following.End();
}

} // namespace pitfold
