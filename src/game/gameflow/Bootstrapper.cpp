#include "game/gameflow/Bootstrapper.h"

#include "game/ads/AdManager.h"
#include "game/backend/hosted/social/bots/BotProfileService.h"
#include "game/backend/hosted/social/bots/BotProgressionEngine.h"
#include "game/backend/hosted/social/bots/BotTunables.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/IHomeTutorialManager.h"
#include "game/framework/IPopupManager.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/gameflow/GameFlowTunables.h"
#include "game/gameflow/resources/GameResourcesManager.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/levelplay/state/GameplayProxy.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/tooltips/TooltipManager.h"
#include "game/tooltips/TooltipProxy.h"
#include "game/ui/home/ThematicOverrideManager.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenManager.h"

namespace pitfold {
namespace {

/// Whether the player has turned to another home page, such as the shop: an automatic popup waits for the main one.
/// Only while the footer lets them go back there: the home checks lock it between their steps, and a player who turned
/// to a page just before would wait for ever, without Play, for a popup that waits for them. Then it comes to them.
bool IsAwayFromTheMainPage() {
    const Ref<UIManager> ui = UIManager::Instance();
    const Ref<UIFooter> footer = ui ? ui->Footer : nullptr;
    return footer && !footer->IsFooterLocked() && footer->SelectedPage() != MenuPage::Home &&
           footer->SelectedPage() != MenuPage::None;
}

/// The screens that the screen manager places, the older popups of the game scene, which it does not, and the home
/// pages other than the main one.
bool IsScreenShowing() {
    return UIProxy::IsAnyScreenShowing() || IsAwayFromTheMainPage();
}

void InitializePopups(const ABTestManager& config) {
    IPopupManager::InitializeInstance(
        {config.PopupManagerEnabled(), GameFlowTunables::PopupManagerConfig(config),
         GameFlowTunables::PopupManagerSchedule(config), GameFlowTunables::PopupManagerPopupConfig(config),
         GameFlowTunables::PopupManagerViewCounterResetHour(config), PfdSaveGame::Instance, IsScreenShowing});
    IHomeTutorialManager::InitializeInstance(!config.PopupManagerEnabled());
    IPopupManager::Instance->BeginHomeVisit();
}

void InitializeBots(const ABTestManager& config) {
    BotsSystemProxy::Initialize(BotTunables::CentralBotSystemConfig(config));
    BotProfileProxy::Initialize(std::make_shared<DefaultBotProfileService>());
}

void InitializeTooltips() {
    const Ref<TooltipManager> manager = TooltipManager::Instance();
    if (!manager) return Log::Warning("TooltipManager not found! Tooltips will not be available.");
    for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
        if (feature.TooltipStyles) Log::Guarded(feature.TooltipStyles, feature.Name);
    manager->Initialize();
    TooltipProxy::Initialize(manager->Service());
    Log::Info("Tooltips initialized successfully.");
}

} // namespace

REGISTER_TYPE(Bootstrapper);

void Bootstrapper::Start() {
    GameEventsProxy::OnGameManagerDestroy.Subscribe(this, &Bootstrapper::OnGameManagerDestroy);
}

void Bootstrapper::InitializeGameResourcesManager() {
    if (!IGameResourcesManager::Instance) IGameResourcesManager::Instance = std::make_shared<GameResourcesManager>();
}

Task<> Bootstrapper::Initialize() {
    AdManager::Instance().Initialize();
    InitializeGameResourcesManager();
    InitializePopups(*ABTestManager::Instance);
    UIProxy::Initialize(UIScreenManager::Instance());
    GameplayProxy::Initialize();
    InitializeBots(*ABTestManager::Instance);
    InitializeTooltips();
    ThematicOverrideManager::Instance()->Initialize();
    InitializeLegacyMeta();
    co_await MetaFeatureManager::GetOrCreate().Initialize();
    GameEventsProxy::OnMetaInitialized.Raise();
}

void Bootstrapper::InitializeLegacyMeta() {
    for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
        if (feature.Boot && FeatureRegistry::Global().IsSwitchedOn(feature))
            Log::Guarded([&] { _bootedFeatures.push_back(Require(feature.Boot(), "a booted feature")); }, feature.Name);
}

void Bootstrapper::OnGameManagerDestroy() {
    for (const auto& feature : std::exchange(_bootedFeatures, {}))
        Log::Guarded([&] { feature->EndLifetime(); });
    if (MetaFeatureManager::Instance) MetaFeatureManager::Instance->Dispose();
}

} // namespace pitfold
