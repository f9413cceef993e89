/*
 * Shows the win streak towards the super hole as a text, a bar and an active or inactive image.
 * UpdateBonusBag also refreshes the bag display when there is one, while UpdateProgress leaves the
 * bag alone.
 */
#include "game/ui/home/start/UIStartGameSBHDisplay.h"

#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"
#include "game/levelplay/superhole/SBHProxy.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/start/UIStartGameTivvysBag.h"

namespace pitfold {

REGISTER_TYPE(UIStartGameSBHDisplay);

void UIStartGameSBHDisplay::Describe(Fields& fields) {
    fields("_tivvyBagDisplay", _tivvyBagDisplay, Mark::Optional);
    fields("_amountLabel", _amountLabel);
    fields("_progressBar", _progressBar);
    fields("_activeImage", _activeImage);
    fields("_inactiveImage", _inactiveImage);
}

void UIStartGameSBHDisplay::UpdateBonusBag() {
    if (_tivvyBagDisplay) _tivvyBagDisplay->UpdateBonusBag();
    UpdateProgress();
}

void UIStartGameSBHDisplay::UpdateProgress() {
    const int needed = SBHProxy::WinStreak();
    const int wins = PfdSaveGame::Get<PlayerState>().SBHWin;
    // Wins beyond the goal are not shown: with 10 needed, 12 wins read "10/10", and 3 wins read
    // "3/10" with the bar at 0.3.
    const int shown = std::min(wins, needed);
    _amountLabel->SetText(fmt::format("{}/{}", shown, needed));
    // A goal of zero would divide by zero, so the bar is simply full.
    _progressBar->FillAmount = needed > 0 ? float(shown) / float(needed) : 1;
    _activeImage->SetActive(wins >= needed);
    _inactiveImage->SetActive(wins < needed);
}

} // namespace pitfold
