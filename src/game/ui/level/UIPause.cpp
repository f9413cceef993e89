/*
 * Freezes the level while the pause popup is up, and passes control on once it has closed.
 * Resuming releases the level; quit and settings only note their target in _next, which OnClosed
 * acts on. The level stays held for those two, so the quit question releases it when declined, and
 * the settings lead back here.
 */
#include "game/ui/level/UIPause.h"

#include "engine/scene/Handlers.h"
#include "game/config/IGameManager.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/settings/UISettingsPopup.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {

REGISTER_TYPE(UIPause);
REGISTER_HANDLER(UIPause, OnResumeClicked);
REGISTER_HANDLER(UIPause, OnQuitClicked);
REGISTER_HANDLER(UIPause, OnSettings);

void UIPause::HoldLevel(bool held) {
    IGameManager::Instance()->IsPause = held;
    LevelManager::Instance()->EndGameFreezeAllItems(held);
}

// The exchange also puts _next back to Level, so a noted target counts for one closing only.
void UIPause::OnOpening() {
    UIPopup::OnOpening();
    // Coming back from the settings, the level is still held.
    if (std::exchange(_next, Next::Level) != Next::Settings) HoldLevel(true);
}

void UIPause::OnResumeClicked() {
    if (!TakesInput()) return;
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    HoldLevel(false);
    Close();
}

void UIPause::CloseFor(Next next) {
    if (!TakesInput()) return;
    // Has to be set before Close, since OnClosed reads it.
    _next = next;
    Close();
}

void UIPause::OnClosed() {
    UIPopup::OnClosed();
    Ref<UIManager> ui = UIManager::Instance();
    if (_next == Next::QuitConfirm) ui->Game->AskQuitConfirm();
    if (_next != Next::Settings) return;
    // Heard once: the settings' opening ends with the close that it tells of.
    ui->Settings->Open();
    ui->Settings->OnClose.Subscribe(ui->Settings->WhileOpen(), Guard(this, [this] { Open(); }));
}

} // namespace pitfold
