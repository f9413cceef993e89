// How a feature comes to life, and how it ends.

#include "game/meta/template/MetaFeatureController.h"

#include "engine/scene/FrameLoop.h"
#include "game/backend/IConnectivityManager.h"
#include "game/config/IGameManager.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/template/MetaFeatureAssetProvider.h"
#include "game/meta/template/MetaFeatureConfig.h"
#include "game/meta/template/MetaFeatureItemHandler.h"
#include "game/meta/template/MetaFeatureLogicService.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/meta/template/MetaFeatureServices.h"
#include "game/meta/template/MetaFeatureStateMigrator.h"
#include "game/meta/template/MetaFeatureTunables.h"
#include "game/meta/template/ui/IMetaFeatureBadgeViewModel.h"
#include "game/meta/template/ui/IMetaFeatureBadgeWidget.h"
#include "game/meta/template/ui/IMetaFeatureBannerViewModel.h"
#include "game/meta/template/ui/MetaFeatureBadgeViewModel.h"
#include "game/meta/template/ui/MetaFeatureOpenScreenCommand.h"
#include "game/meta/template/ui/MetaFeatureScreenViewModels.h"
#include "game/save/ISaveGame.h"
#include "game/ui/home/ShowTutorialHandOverlayCommand.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIBannerManager.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/level/UIEndOfLevel.h"
#include "game/ui/level/UIQuitConfirm.h"
#include "game/ui/level/end/UILossWarningInfoItemBase.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/StringExtensions.h"

namespace pitfold {
namespace {

using enum MetaFeatureScreenKind;

/// The order in which screens are made and kept.
constexpr MetaFeatureScreenKind ScreenOrder[] = {Main, Info, Cooldown, Onboarding, Finished, Reward};
/// The order of the commands that screens receive.
constexpr MetaFeatureScreenKind CommandOrder[] = {Onboarding, Info, Main, Cooldown, Finished, Reward};

/// Chains `handler` after whatever the callback held, and returns how to undo it.
std::function<void()> Append(Action& callback, Action handler) {
    // The earlier content is copied before it is replaced, so the new callback runs the old
    // handlers first and this one last.
    Action previous = callback;
    callback = [previous, handler] {
        if (previous) previous();
        handler();
    };
    // The undo holds the callback by reference, so the callback's owner must still be alive when
    // it runs. It puts back what was there before this handler, which also drops anything appended
    // later.
    return [&callback, previous] { callback = previous; };
}

} // namespace

MetaFeatureController::MetaFeatureController(FeatureId featureId) : _featureId(featureId) {}

MetaFeatureController::~MetaFeatureController() = default;

std::string MetaFeatureController::FeatureName() const {
    return EnumName(_featureId);
}

// Once there is a model its state answers. Before that, as in `PreInitializeAsync`, the state
// comes from the save. The result is null when there is no save, or when what it holds is of
// another type.
std::shared_ptr<MetaFeatureState> MetaFeatureController::State() const {
    if (_model) return _model->State;
    const auto& save = MetaFeatureServices::Save();
    return save ? std::dynamic_pointer_cast<MetaFeatureState>(save->Get(GetStateType())) : nullptr;
}

int MetaFeatureController::FeatureGroupId() const {
    return Require(_model, "the model")->Config->FeatureGroupId;
}

DateTime MetaFeatureController::StartDate() const {
    return Require(_model, "the model")->StartDate;
}

bool MetaFeatureController::HasPendingRewards() const {
    return Require(_model, "the model")->HasPendingRewards();
}

// Before the model exists the tunable is read directly; afterwards the configuration answers with
// the value it read when it was built.
bool MetaFeatureController::IsEnabled() const {
    if (_model) return _model->Config->IsEnabled;
    return MetaFeatureTunables::FeatureEnabled(*Require(MetaFeatureServices::Tunables(), "the tunables"), _featureId);
}

std::shared_ptr<IFeatureItems> MetaFeatureController::ItemHandler() const {
    return _itemHandler;
}

// False until `PreInitializeAsync` has built the model. A feature outside its window still
// qualifies when it is permanent, to show its locked badge, or when rewards wait to be claimed.
// Pending rewards do not bring back a feature that is switched off.
bool MetaFeatureController::ShouldBeInitialized() const {
    return IsEnabled() && _model &&
           (_model->IsAvailable() || _model->Config->IsPermanent || _model->HasPendingRewards());
}

std::string MetaFeatureController::BackendIdentifier() const {
    return StringExtensions::ToCamelCase(FeatureName());
}

std::string MetaFeatureController::GetAssetProviderVariantLabel() const {
    return MetaFeatureTunables::FeatureAssetVariantLabel(*Require(MetaFeatureServices::Tunables(), "the tunables"),
                                                         _featureId);
}

std::shared_ptr<MetaFeatureConfig> MetaFeatureController::CreateConfig() {
    auto config = std::make_shared<MetaFeatureConfig>();
    config->Init(_featureId);
    return config;
}

// This has to finish before `PreInitializeAsync`, which takes the state from the save and stops
// with an error when there is none.
Task<> MetaFeatureController::LoadOrCreateStateAsync() {
    co_await Require(MetaFeatureServices::Save(), "the save")->LoadOrCreateNewAsync(GetStateType());
}

// Builds the model in a fixed order: find the state, migrate it, create the model, then clear what
// an interrupted level left behind. It must run before `InitializeAsync`, which gives up without a
// model.
Task<> MetaFeatureController::PreInitializeAsync() {
    const std::string name = FeatureName();
    Log::Info("MetaFeatureController: Preinitializing Model for {}", name);
    const std::shared_ptr<MetaFeatureState> state = State();
    if (!state) {
        Log::Error("MetaFeatureController: {} State is null", name);
        co_return;
    }
    // Migration comes before the model is built, so that the model starts from the migrated state.
    // A failed migration is logged and the feature goes on with the state as it then stands.
    if (const auto migrator = CreateStateMigrator(); migrator && migrator->ShouldMigrate()) {
        Log::Info("MetaFeatureController: {} Attempting to migrate old state to new...", name);
        const MetaFeatureStateMigrator::Outcome outcome = co_await migrator->TryMigrateAsync(state);
        if (outcome.Success)
            Log::Info("MetaFeatureController: {} Migration successful.", name);
        else
            Log::Error("MetaFeatureController: {} Migration failed. Reason: {}", name, outcome.Reason);
    }
    // A configuration that cannot be read, such as a schedule that does not parse, leaves the feature off; the rest of
    // the game goes on.
    try {
        _model = CreateModel();
    } catch (const std::exception& error) {
        Log::Exception(error, "MetaFeatureController: " + name + " could not build its model");
        // A throw in `CreateModel` leaves the assignment undone, so the reset makes sure that no
        // earlier model stays. `ShouldBeInitialized` and `InitializeAsync` both take a null model
        // to mean that the feature is off.
        _model.reset();
        co_return;
    }
    ForgetALevelLeftOpen();
    // Being unavailable is no failure at this point. The model is kept, since `InitializeAsync`
    // may still need it for a locked badge or for pending rewards.
    if (std::string reason; !_model->IsAvailable(reason))
        Log::Info("MetaFeatureController: {} Feature is not available. Reason: {}", name, reason);
}

// Leads to a feature that is not started, one that shows just its locked badge, or one that runs
// in full. `_isInitialized` is set in the last case alone, after each step has succeeded. An
// exception is logged and goes no further, and what was set up before it stays until `Dispose`.
Task<> MetaFeatureController::InitializeAsync() {
    const std::string name = FeatureName();
    Log::Info("MetaFeatureController: Initializing {}", name);
    try {
        if (!_model) {
            Log::Warning("MetaFeatureController: {} attempting to initialize without preinitialization. Aborting.",
                         name);
            co_return;
        }
        // The provider is loaded ahead of the availability checks because the locked badge is made
        // from it too.
        LoadAssetProvider();
        const bool available = _model->IsAvailable();
        const bool pending = _model->HasPendingRewards();
        // A locked feature gets its badge and nothing else: no handlers, logic service, timer or
        // game events.
        if (_model->Config->IsPermanent && !available && !pending) {
            InitViewModels(true);
            SetupUI(true);
            Log::Info("MetaFeatureController: {} initialized in Locked state, reason", name);
            co_return;
        }
        // A closed window alone does not end the setup: with `available` false and `pending` true
        // the code goes on in full, so that the rewards can still be claimed.
        if (!available && !pending) {
            Log::Warning("MetaFeatureController: {} not initialized", name);
            co_return;
        }
        InitHandlers();
        _logicService = CreateLogicService();
        // The subscription precedes `InitTimer`, so a refresh raised while the timer starts is not
        // missed. The handlers and the logic service already exist by then.
        _model->OnTimerRefresh.Subscribe(Lifetime(), this, &MetaFeatureController::OnTimerRefresh);
        _model->InitTimer();
        _model->CheckEventExpiration();
        co_await TryInitCustomLogicAsync();
        // The order matters from here on. The widgets bind to the view models, `RegisterCommands`
        // hands out the commands that `InitViewModels` made, and the game events come last so that
        // none of them finds the feature half built.
        InitViewModels(false);
        SetupUI(false);
        RegisterCommands();
        SubscribeToEvents();
        _isInitialized = true;
        Log::Info("MetaFeatureController: {} initialized successfully", name);
    } catch (const std::exception& error) {
        Log::Exception(error, "MetaFeatureController: " + name);
    }
}

void MetaFeatureController::ForgetALevelLeftOpen() {
    // No level is in play while the features start: a level still marked as started was left by a crash or a kill,
    // and counts for nothing. Its mark would hold back the event's end until the next level ended.
    MetaFeatureState& state = *_model->State;
    // Without a start time no level was open, so the state is left alone and not marked as
    // changed.
    if (!state.LevelStartTime) return;
    Log::Info("MetaFeatureController: {} forgets a level left open at {}", FeatureName(), state.LevelStartTime->ToIso());
    state.LevelStartTime.reset();
    state.LastAttemptTime.reset();
    // Without this mark the cleared times might not be saved, and the stale level could return at
    // the next start.
    state.SetAsDirty();
}

// Looks for a provider that carries both the feature's label and the variant's, then once more
// with the default variant. For TeamGardening the first label is "Meta-TeamGardening". The item
// handler is made from whichever provider was found.
void MetaFeatureController::LoadAssetProvider() {
    const std::string name = FeatureName();
    const std::string featureLabel = "Meta-" + name;
    const std::string variant = GetAssetProviderVariantLabel();
    const auto load = [&](const std::string& label) {
        _assetProvider = MetaFeatureAssetProvider::FindByLabels({featureLabel, label});
        return _assetProvider != nullptr;
    };
    const std::string labels = featureLabel + ", " + variant;
    Log::Info("META FEATURE TEMPLATE: {} loading asset provider with labels: [{}]", name, labels);
    try {
        // A missing provider is turned into an exception, so that it takes the same fallback as
        // one that is found but fails to load.
        if (!load(variant)) throw std::runtime_error("No asset provider found for labels: [" + labels + "]");
        Log::Info("META FEATURE TEMPLATE: {} successfully loaded asset provider", name);
    } catch (const std::exception& error) {
        // When the default variant itself has failed, a second try would just repeat it, so the
        // exception goes on to `InitializeAsync`, which logs it and leaves the feature
        // uninitialized.
        if (variant == DefaultAssetProviderVariantLabel) {
            Log::Error("META FEATURE TEMPLATE: {} failed to load {} variant", name, DefaultAssetProviderVariantLabel);
            throw;
        }
        Log::Warning("META FEATURE TEMPLATE: {} failed to load variant '{}', falling back to {} variant. Error: {}",
                     name, variant, DefaultAssetProviderVariantLabel, error.what());
        if (!load(DefaultAssetProviderVariantLabel))
            throw std::runtime_error(
                fmt::format("Fallback to {} also failed for feature: {}", DefaultAssetProviderVariantLabel, name));
        Log::Info("META FEATURE TEMPLATE: {} successfully loaded {} variant as fallback", name,
                  DefaultAssetProviderVariantLabel);
    }
    // Made here and not in `InitHandlers`, so that the handler also exists for a feature that
    // stops at its locked badge or is not available.
    _itemHandler = CreateItemHandler(_assetProvider, _model);
}

void MetaFeatureController::InitHandlers() {
    _analyticsHandler = CreateAnalyticsHandler();
    _notificationsHandler = CreateNotificationsHandler();
}

std::shared_ptr<MetaFeatureScreenViewModel> MetaFeatureController::CreateScreenViewModel(MetaFeatureScreenKind kind) {
    // A kind without a prefab gets no view model, and `InitViewModels` then makes no command for
    // it. A feature leaves out a screen by leaving its reference empty.
    if (!_assetProvider || !_assetProvider->ScreenReference(kind)) return nullptr;
    switch (kind) {
    case Onboarding: return std::make_shared<MetaFeatureOnboardingScreenViewModel>(_model);
    case Info: return std::make_shared<MetaFeatureInfoScreenViewModel>(_model);
    case Main: return std::make_shared<MetaFeatureMainScreenViewModel>(_model);
    case Cooldown: return std::make_shared<MetaFeatureCooldownScreenViewModel>(_model);
    case Finished: return std::make_shared<MetaFeatureFinishedScreenViewModel>(_model);
    case Reward: return std::make_shared<MetaFeatureRewardScreenViewModel>(_model);
    }
    return nullptr;
}

std::shared_ptr<IMetaFeatureBadgeViewModel> MetaFeatureController::CreateBadgeViewModel() {
    // Without a view model `SetupUI` skips the badge, and so does not reach `InstantiateBadge`,
    // which throws when there is no template.
    if (!_assetProvider || !_assetProvider->BadgeReference) return nullptr;
    return std::make_shared<MetaFeatureBadgeViewModel>(_model);
}

// Makes the view models, and for each screen the command that opens it. With `onlyBadge` it stops
// after the badge, so the banner, the screens and the end-of-level view model stay unset.
void MetaFeatureController::InitViewModels(bool onlyBadge) {
    _badgeViewModel = CreateBadgeViewModel();
    if (_badgeViewModel) _badgeViewModel->CacheData();
    if (onlyBadge) return;

    _bannerViewModel = CreateBannerViewModel();
    if (_bannerViewModel) {
        _bannerViewModel->OnJoin.Subscribe(Lifetime(), this, &MetaFeatureController::OnboardingStartFromBanner);
        _bannerViewModel->OnDecline.Subscribe(Lifetime(), this, &MetaFeatureController::OnboardingDeclinedFromBanner);
    }
    for (const MetaFeatureScreenKind kind : ScreenOrder) {
        const auto screen = CreateScreenViewModel(kind);
        if (!screen) continue;
        // The prefab is chosen by the kind that was asked for, while wiring and lookup go by the
        // screen's own kind. If the two differed, a screen would be opened with another screen's
        // template.
        if (screen->Kind() != kind)
            throw std::logic_error(fmt::format("{} made a {} screen for its {} screen", FeatureName(),
                                               EnumName(screen->Kind()), EnumName(kind)));
        WireScreen(screen);
        _screens.push_back(screen);
        _commands.push_back(
            std::make_shared<MetaFeatureOpenScreenCommand>(screen, _assetProvider->ScreenReference(kind)));
    }
    _endOfLevelViewModel = CreateEndOfLevelViewModel();
}

void MetaFeatureController::WireScreen(const std::shared_ptr<MetaFeatureScreenViewModel>& screen) {
    // The screens outlive the controller in the screen pool, so each handler checks that its lifetime goes on.
    const auto whileAlive = [this](auto handler) -> Action { return Guard(Lifetime(), std::move(handler)); };
    const auto add = [&](Action& callback, Action handler) {
        // The guard wraps just the added handler. What the callback held before still runs after
        // the controller's lifetime has ended.
        _restoreScreenCallbacks.push_back(Append(callback, whileAlive(std::move(handler))));
    };
    // The handlers read `_logicService` when they run, not when they are added, so it must exist
    // before a screen can open. `InitializeAsync` creates it ahead of `InitViewModels`.
    switch (screen->Kind()) {
    case Main:
        add(screen->OnOpen, [this] {
            _mainScreenOpenedAt = Time::Real();
            _logicService->MainScreenOpened();
        });
        add(screen->OnClose, [this] { OnMainScreenClosed(); });
        break;
    case Info: add(screen->OnOpen, [this] { _logicService->InfoScreenOpened(); }); break;
    case Cooldown: add(screen->OnOpen, [this] { _logicService->CooldownScreenOpened(); }); break;
    case Onboarding:
        add(screen->OnOpen, [this] { _logicService->OnboardingOpened(); });
        add(screen->OnDecline, [this] { OnboardingDeclined(); });
        add(screen->OnStart, [this] { OnboardingStart(); });
        break;
    case Finished: add(screen->OnClose, [this] { _logicService->FinishedScreenClosed(); }); break;
    case Reward: add(screen->OnClaim, [this] { ClaimPendingRewards(); }); break;
    }
}

void MetaFeatureController::SetupUI(bool onlyBadge) {
    if (_badgeViewModel) {
        _badge = Require(_assetProvider, "the asset provider")->InstantiateBadge();
        // Named after its feature, as the other badges of the home screen are.
        if (const auto component = _badge.As<Component>())
            component->GetNode()->SetName(fmt::format("{}Badge", EnumName(GetFeatureId())));
        // The badge gets its view model before it is registered, so the home screen does not
        // receive an empty one.
        _badge->Init(_badgeViewModel);
        Require(MetaFeatureServices::Screens(), "the screens")->Home->BadgeManager()->RegisterBadge(_badge, true);
        OnBadgeInit();
    }
    if (onlyBadge) return;

    if (_bannerViewModel) {
        _banner = _assetProvider->InstantiateBanner();
        _banner->Initialize(_bannerViewModel);
        // One widget is shared by all the placements. `Dispose` walks `BannerPlacements` again to
        // unregister it, so the list must not change in between.
        for (const BannerPlacement placement : BannerPlacements())
            Require(MetaFeatureServices::Banners(), "the banners")->RegisterBanner(placement, _banner);
        OnBannerInit();
    }
    // The three loss warnings below share this one view model, so without it none of them is made.
    if (!_endOfLevelViewModel) return;

    const Ref<UIManager> screens = Require(MetaFeatureServices::Screens(), "the screens");
    // The assignment inside the condition is intended: a null result means that the feature has no
    // such popup, and the step is skipped.
    if ((_lossWarningPopup = _assetProvider->InstantiateLossWarningPopup())) {
        _lossWarningPopup->BindViewModel(_endOfLevelViewModel);
        // The node is switched off before it is registered, so the popup does not show until
        // something activates it. The two info items below are treated the same way.
        _lossWarningPopup->GetNode()->SetActive(false);
        screens->EndOfLevel->RegisterScreen(_lossWarningPopup);
    }
    if ((_lossWarningInfoItem = _assetProvider->InstantiateLossWarningInfoItem())) {
        _lossWarningInfoItem->BindViewModel(_endOfLevelViewModel);
        _lossWarningInfoItem->GetNode()->SetActive(false);
        screens->EndOfLevel->ItemsLossWarningPopup()->LossInfo()->RegisterLossWarningInfoItem(_lossWarningInfoItem);
    }
    if ((_quitLossWarningInfoItem = _assetProvider->InstantiateQuitLossWarningInfoItem())) {
        _quitLossWarningInfoItem->BindViewModel(_endOfLevelViewModel);
        _quitLossWarningInfoItem->GetNode()->SetActive(false);
        // This item belongs to the quit confirmation, while the one above belongs to the
        // end-of-level screen. `Dispose` has to unregister each from the host it was given to.
        screens->GameQuitConfirm->LossInfo()->RegisterLossWarningInfoItem(_quitLossWarningInfoItem);
    }
}

// Adds one entry for each of the six kinds, whether or not the feature has that screen, so the
// positions stay fixed: Onboarding first, Main third, Reward last.
MetaFeatureOpenScreenCommands MetaFeatureController::OpenScreenCommands() const {
    MetaFeatureOpenScreenCommands commands;
    for (const MetaFeatureScreenKind kind : CommandOrder)
        commands.push_back(OpenCommand(kind));
    return commands;
}

std::shared_ptr<MetaFeatureOpenScreenCommand> MetaFeatureController::OpenCommand(MetaFeatureScreenKind kind) const {
    return FindCommand(_commands, kind);
}

// Null when the feature has no screen of this kind. `InitViewModels` makes at most one per kind,
// so the first match is enough.
std::shared_ptr<MetaFeatureScreenViewModel> MetaFeatureController::ScreenViewModel(MetaFeatureScreenKind kind) const {
    for (const auto& screen : _screens)
        if (screen->Kind() == kind) return screen;
    return nullptr;
}

// Needs the full set of commands, so that each screen can open the others. Inside the loop that
// makes them, the first screens would have received an incomplete list.
void MetaFeatureController::RegisterCommands() {
    if (_badgeViewModel) {
        // The callback holds a handle instead of `this`. Once `Dispose` has expired it, the test
        // fails and a late request gets a completed task without touching the controller.
        const Ref<MetaFeatureController> self = this;
        _badgeViewModel->RegisterCommands(
            [self] { return self ? self.Get()->ShowOnboardPopupInternal() : Task<>::Completed(); },
            OpenScreenCommands());
    }
    for (const auto& screen : _screens)
        screen->RegisterCommands(OpenScreenCommands());
}

// The subscriptions are tied to the controller's lifetime, which is why `Dispose` has no matching
// list of removals.
void MetaFeatureController::SubscribeToEvents() {
    const Owner lifetime = Lifetime();
    GameEventsProxy::OnLevelSetup.Subscribe(lifetime, this, &MetaFeatureController::OnLevelSetup);
    GameEventsProxy::OnLevelStarted.Subscribe(lifetime, this, &MetaFeatureController::OnLevelStarted);
    GameEventsProxy::OnLevelCompleted.Subscribe(lifetime, this, &MetaFeatureController::OnLevelCompleted);
    GameEventsProxy::OnPlayerRevived.Subscribe(lifetime, this, &MetaFeatureController::OnPlayerRevived);
    IGameManager::OnGameLost.Subscribe(lifetime, this, &MetaFeatureController::OnLevelLost);
    IGameManager::OnGameQuit.Subscribe(lifetime, this, &MetaFeatureController::OnLevelQuit);
    FrameLoop::Quitting.Subscribe(lifetime, this, &MetaFeatureController::OnApplicationQuit);
    IConnectivityManager* connectivity = MetaFeatureServices::Connectivity();
    // Connection changes matter just to a feature that needs to be online while it runs or for its
    // end flow; others do not listen. There may also be no connectivity manager at all.
    if (connectivity && (_model->Config->RequiresOnlineConnection || _model->RequiresOnlineConnectionForEndFlow()))
        connectivity->AddConnectivityListener(
            lifetime, [this](bool connected, const std::string& reason) { OnConnectivityChanged(connected, reason); });
    _model->Ended.Subscribe(lifetime, this, &MetaFeatureController::OnFeatureEnded);
}

void MetaFeatureController::RestoreScreenCallbacks() {
    // The list is emptied before the undo steps run, so a second call does nothing. They run in
    // the order of adding, which works because `WireScreen` adds one handler per callback. With
    // two on the same callback, the last step would put the first handler back.
    for (const auto& restore : std::exchange(_restoreScreenCallbacks, {}))
        restore();
}

// Takes the feature apart in separate guarded groups, so that trouble in one need not keep the
// others from running. Each group tests what it releases, because initialization may have stopped
// early or made just the locked badge.
void MetaFeatureController::Dispose() {
    const std::string name = FeatureName();
    const auto group = [&](auto step) { Log::Guarded(step, "MetaFeatureController: disposing " + name); };
    group([&] {
        // The callbacks go first, while the logic service that they call has not been disposed
        // yet.
        RestoreScreenCallbacks();
        if (_badgeViewModel) _badgeViewModel->Dispose();
        if (_analyticsHandler) _analyticsHandler->Dispose();
        if (_logicService) _logicService->Dispose();
        for (const auto& command : _commands)
            command->Release();
    });
    group([&] {
        if (!_model) return;
        _model->Dispose();
        // An onboarding that was cut short by the scene's end is over.
        _model->State->IsOnboarding = false;
    });
    group([&] {
        // The item handler was created from the provider, so it is released before it.
        _itemHandler.reset();
        _assetProvider.reset();
    });
    // The screens may already be gone when the scene ends. An empty reference then stands in for
    // them, and the groups below skip the unregistering but still destroy their widgets.
    const Ref<UIManager> screens =
        MetaFeatureServices::HasScreens() ? MetaFeatureServices::Screens() : Ref<UIManager>();
    group([&] {
        if (!_badge) return;
        // Unregistering comes before destroying, so that the badge manager is not left with a
        // destroyed badge. The banner and the loss warnings follow the same order.
        if (screens && screens->Home) screens->Home->BadgeManager()->UnregisterBadge(_badge);
        if (const auto component = _badge.As<Component>()) component->GetNode()->Destroy();
        _badge = {};
    });
    group([&] {
        if (!_banner) return;
        if (MetaFeatureServices::HasBanners())
            for (const BannerPlacement placement : BannerPlacements())
                MetaFeatureServices::Banners()->UnregisterBanner(placement, _banner);
        if (const auto component = _banner.As<Component>()) component->GetNode()->Destroy();
        _banner = {};
    });
    group([&] {
        if (!_lossWarningPopup) return;
        if (screens && screens->EndOfLevel) screens->EndOfLevel->UnregisterScreen(_lossWarningPopup);
        _lossWarningPopup->GetNode()->Destroy();
        _lossWarningPopup = {};
    });
    group([&] {
        if (!_lossWarningInfoItem) return;
        if (screens && screens->EndOfLevel)
            screens->EndOfLevel->ItemsLossWarningPopup()->LossInfo()->UnregisterLossWarningInfoItem(
                _lossWarningInfoItem);
        _lossWarningInfoItem->GetNode()->Destroy();
        _lossWarningInfoItem = {};
    });
    group([&] {
        if (!_quitLossWarningInfoItem) return;
        // This tests the quit confirmation and not `EndOfLevel`, since that is where `SetupUI`
        // registered the item; either screen may be missing without the other.
        if (screens && screens->GameQuitConfirm)
            screens->GameQuitConfirm->LossInfo()->UnregisterLossWarningInfoItem(_quitLossWarningInfoItem);
        _quitLossWarningInfoItem->GetNode()->Destroy();
        _quitLossWarningInfoItem = {};
    });
    // Whoever still holds the controller holds a dead one: what it left running ends here, and the requests that
    // the pop-up and tutorial managers keep answer false.
    ExpireHandle();
    AbandonWork();
}

} // namespace pitfold
