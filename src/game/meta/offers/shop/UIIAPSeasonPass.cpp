/*
 * Shows the price of the premium pass beside the player's name and picture, and passes a tap on
 * its button to the season pass controller. While enabled it redraws when the avatar's frame or
 * picture changes and when the pass timer ends. A pass that has timed out hides the card. Account,
 * controller and timer may each be absent, and the parts that need them are then skipped.
 */
#include "game/meta/offers/shop/UIIAPSeasonPass.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/seasonpass/ISeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"
#include "game/ui/home/profile/ProfileArt.h"
#include "game/ui/widgets/rewards/PlayfabSpriteCollectionParameters.h"
#include "game/util/async/Timer.h"

namespace pitfold {

REGISTER_TYPE(UIIAPSeasonPass);
REGISTER_HANDLER(UIIAPSeasonPass, OnActivateClicked);

void UIIAPSeasonPass::Describe(Fields& fields) {
    UIIAPBase::Describe(fields);
    fields("priceLabel", priceLabel);
    fields("activateButton", activateButton);
    fields("playerName", playerName);
    fields("avatar", avatar);
}

void UIIAPSeasonPass::OnEnable() {
    UIIAPBase::OnEnable();
    if (const auto account = PfdSaveGame::TryGet<AccountState>()) {
        // OnEnable subscribes afresh each time, so the subscriptions are bound to the enabled
        // period rather than to the card's whole life.
        account->AvatarFrameIdChanged.Subscribe(WhileEnabled(), [this] { RefreshUI(); });
        account->AvatarPictureIdChanged.Subscribe(WhileEnabled(), [this] { RefreshUI(); });
    }
    const auto controller = SeasonPassProxy::Controller();
    if (const std::shared_ptr<Timer> timer = controller ? controller->PassTimer() : nullptr) {
        timer->OnTimerFinished.Subscribe(WhileEnabled(), [this] { RefreshUI(); });
        // RefreshUI leaves early while there is no product, so an ended pass has to be hidden here
        // too.
        if (timer->IsTimeOut()) SetActive(false);
    }
}

void UIIAPSeasonPass::RefreshUI() {
    if (!_product) return;
    priceLabel->SetPlainText(_product->LocalizedPriceString);
    if (const auto account = PfdSaveGame::TryGet<AccountState>()) {
        playerName->SetPlainText(account->DisplayName());
        avatar->SetSprite(ProfileArt::AvatarPictures().GetSpriteWithId(account->AvatarPictureId()));
    }
    const auto controller = SeasonPassProxy::Controller();
    // Without a controller the button keeps whatever state it had.
    if (!controller) return;
    const bool timedOut = controller->PassTimer() && controller->PassTimer()->IsTimeOut();
    activateButton->Interactable = !controller->IsPremiumActive() && !timedOut;
    if (timedOut) SetActive(false);
}

void UIIAPSeasonPass::OnActivateClicked() {
    if (const auto controller = SeasonPassProxy::Controller()) (void)controller->OnIapShopActivateClick();
}

} // namespace pitfold
