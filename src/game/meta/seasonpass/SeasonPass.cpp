/*
 * Connects the season pass to the rest of the game through one static registrar, which hands over
 * the saved states, the screens, the hooks and a factory for the feature. At each boot the factory
 * builds a SeasonPassFeature, which creates the badge and the controller and publishes the
 * controller through SeasonPassProxy; its Dispose takes them down again. The home and level-end
 * hooks are free functions that look up the current controller through Running and do nothing, or
 * give a JSON null, when there is none.
 */
#include "game/backend/hosted/PlayfabManager.h"
#include "game/gameflow/Bootstrapper.h"
#include "game/meta/seasonpass/PlayFabChatSeasonPassListener.h"
#include "game/meta/seasonpass/SeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassInitializationHandler.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/seasonpass/SeasonPassState.h"
#include "game/meta/seasonpass/model/SeasonPassModel.h"
#include "game/meta/seasonpass/ui/UISeasonPassBadge.h"
#include "game/meta/seasonpass/ui/UISeasonPassScreenWidgets.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/GameRecordType.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenId.h"
#include "game/ui/screens/UIScreenManager.h"

#include "game/meta/seasonpass/SeasonPassServices.h"
namespace pitfold {
namespace {

const Prefab<UISeasonPassBadge> BadgeTemplate(std::string("screens/seasonpass/badge"));

/// The season pass of one boot of the game scene: its home badge, and its controller while the player has reached it.
class SeasonPassFeature final : public IBootedFeature {
public:
    // The badge needs an available pass and a home screen with a badge manager; the condition
    // tests each link before it follows it. The controller is requested either way, and whatever
    // comes back, null included, goes to the proxy.
    SeasonPassFeature() {
        const Ref<UIManager> screens = SeasonPassServices::Screens();
        if (SeasonPassProxy::IsAvailable() && screens && screens->Home && screens->Home->BadgeManager()) {
            _badge = BadgeTemplate.Instantiate();
            _badge->GetNode()->SetName("SeasonPassButton");
            _badge->Init();
            screens->Home->BadgeManager()->RegisterBadge(_badge, true);
        }
        _controller = SeasonPassInitializationHandler::Initialize(SeasonPassServices::ScreenService(), Lifetime());
        SeasonPassProxy::SetController(_controller);
    }

    // Either member may be null, the badge when the constructor's condition failed. The proxy is
    // cleared so that it doesn't keep handing out a disposed controller.
    void Dispose() override {
        if (_controller) _controller->Dispose();
        SeasonPassProxy::SetController(nullptr);
        if (_badge) _badge->GetNode()->Destroy();
    }

    const std::shared_ptr<SeasonPassController>& Controller() const { return _controller; }

private:
    std::shared_ptr<SeasonPassController> _controller;
    Ref<UISeasonPassBadge> _badge;
};

// Looked up anew at each call instead of being cached, so a hook registered once for the whole
// program works with the controller of the present boot.
std::shared_ptr<SeasonPassController> Running() {
    const Ref<Bootstrapper> boot = SeasonPassServices::Boot();
    const auto feature = boot ? boot->Feature<SeasonPassFeature>() : nullptr;
    return feature ? feature->Controller() : nullptr;
}

Task<> CheckSeasonPass() {
    // The local shared_ptr lives in the coroutine's frame and keeps the controller alive during
    // the wait, even if the feature lets go of it meanwhile.
    if (const auto controller = Running()) co_await controller->OnHomeAnimationCheck();
}

Task<> CheckScreensToOpen() {
    if (const auto controller = Running()) co_await controller->CheckScreensToOpen();
}

Json LevelEndBlock() {
    const auto controller = Running();
    return controller && SeasonPassProxy::IsFeatureEnabled() ? controller->GetAnalytics() : Json(nullptr);
}

/// The premium path raises the maximum of lives while it is active. It is read from the saved pass, which is known from
/// the moment the save opens, not from the controller, which each scene builds anew: lives clamped before the
/// controller is up would lose the bonus.
int ExtraLives() {
    // No saved state, no current pass or an inactive premium path each give 0 extra lives.
    const std::shared_ptr<SeasonPassState> pass = PfdSaveGame::TryGet<SeasonPassState>();
    const bool premium = pass && pass->CurrentSeasonPass && pass->CurrentSeasonPass->IsPremiumActive();
    return premium ? SeasonPassProxy::LivesBonus() : 0;
}

// Designated initialisers must keep the order in which the fields are declared. The record type
// given for SeasonPassState is the one that SyncWithBackend adds, so the two have to change
// together; the local view state has neither a record nor a player data key.
const FeatureRegistrar Registered({
    .Name = "SeasonPass",
    .Boot = [] { return std::make_shared<SeasonPassFeature>(); },
    .States = {{.Type = StateType::Of<SeasonPassState>(),
                .OwnFile = true,
                .PlayerDataKey = SeasonPassController::USER_DATA_SEASON_PASS_STATE,
                .Record = GameRecordType::UpdateSeasonPassState},
               {.Type = StateType::Of<SeasonPassLocalViewState>(), .OwnFile = true}},
    .Screens = {{UIScreenId::SeasonPass, "screens/seasonpass/main"},
                {UIScreenId::SeasonPassBonusBanPopup, "screens/seasonpass/bonus_bank"},
                {UIScreenId::SeasonPassOnBoarding, "screens/seasonpass/onboarding"},
                {UIScreenId::SeasonPassPremium, "screens/seasonpass/premium"},
                {UIScreenId::SeasonPassPurchaseConfirmation, "screens/seasonpass/confirmation"},
                {UIScreenId::SeasonPassInfo, "screens/seasonpass/info"},
                {UIScreenId::SeasonPassUnclaimedRewardsPopup, "screens/seasonpass/unclaimed"}},
    .HomeChecks = {{"CheckSeasonPass", CheckSeasonPass}},
    .ScreensToOpen = {{"SeasonPass", CheckScreensToOpen}},
    .LevelEndBlocks = {{"season_pass", LevelEndBlock}},
    .TooltipStyles = SeasonPassTooltipStyles::RegisterStyles,
    .HostedServicesStarted =
        [] {
            // The chat listener is a component of the backend manager, so it is initialised from
            // this hook and not at boot. If either is absent, purchases are not announced.
            if (const Ref<PlayfabManager> manager = SeasonPassServices::BackendComponent())
                if (const Ref<PlayFabChatSeasonPassListener> chat = manager->Get<PlayFabChatSeasonPassListener>())
                    chat->Initialize();
        },
    .PreloadPlayerData = SeasonPassController::PreloadData,
    .PremiumPass = {.IsOffered = SeasonPassProxy::IsFeatureEnabled,
                    .IsHeld = SeasonPassProxy::HasSeasonPass,
                    .ExtraLives = ExtraLives},
});

} // namespace
} // namespace pitfold
