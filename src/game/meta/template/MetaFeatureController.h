#pragma once

#include "game/framework/IManagedFeature.h"
#include "game/framework/popups/AutoPopupRequest.h"
#include "game/meta/template/MetaFeatureAnalyticsHandler.h"
#include "game/meta/template/MetaFeatureStatus.h"
#include "game/meta/template/ui/MetaFeatureScreenViewModel.h"
#include "game/ui/home/badges/IBanner.h"

namespace pitfold {

class EndOfLevelViewModelBase;
class IMetaFeatureBadgeViewModel;
class IMetaFeatureBadgeWidget;
class IMetaFeatureBannerViewModel;
class IMetaFeatureBannerWidget;
class MetaFeatureAssetProvider;
class MetaFeatureConfig;
class MetaFeatureItemHandler;
class MetaFeatureLogicService;
class MetaFeatureModel;
class MetaFeatureNotificationsHandler;
class MetaFeatureOpenScreenCommand;
class MetaFeatureState;
class MetaFeatureStateMigrator;
class ShowTutorialHandOverlayCommand;
class UILossWarningBase;
class UILossWarningInfoItemBase;
struct LevelCompletedData;

/// The root of a feature that is built on the template. The feature manager makes one for each run of the game scene
/// and disposes of it when the scene goes; the controller makes and owns everything else of the feature: its model,
/// logic service, handlers, asset provider, view models, badge, banner and loss warnings, and the commands that open
/// its screens. A feature derives from it and supplies the factories.
///
/// Work that it leaves running (an onboarding, a home refresh) ends with it, and the requests it hands to the pop-up
/// and tutorial managers, which outlive it, answer false once it is gone.
class MetaFeatureController : public Object, public IMetaFeatureController {
public:
    using EndReasonType = EventEndAnalyticsData::EndReasonType;

    static constexpr const char* DefaultAssetProviderVariantLabel = "Theme-Default";

    explicit MetaFeatureController(FeatureId featureId);
    ~MetaFeatureController() override;

    // What the feature manager asks of every feature.
    std::variant<FeatureId, LegacyFeatureId> Id() const final { return _featureId; }
    int FeatureGroupId() const final;
    DateTime StartDate() const final;
    bool HasPendingRewards() const final;
    Task<> PreInitializeAsync() override;
    bool ShouldBeInitialized() const final;
    Task<> InitializeAsync() override;
    void Dispose() override;

    bool IsEnabled() const final;
    bool IsInitialized() const final { return _isInitialized; }
    std::shared_ptr<IFeatureItems> ItemHandler() const final;
    Task<> OnHomeScreenRefreshAsync(bool forced) override;
    Task<> CheckScreensToOpenAsync() final;
    Task<> OnPlayerSetTeamData(SetTeamDataMode mode) override;
    Task<> LoadOrCreateStateAsync() final;
    std::string BackendIdentifier() const override;
    /// The state as JSON; "null" while there is no model.
    std::string GetBackendSnapshot() const override;
    /// Replaces the saved state with the snapshot, unless it is not a state, which is logged.
    void RestoreFromBackend(const std::string& data) final;
    Json GetBackendScore() const override { return {}; }
    /// From the notifications handler, with the backend's clock and whether the player has joined.
    std::vector<Notification> ScheduleNotifications() final;

    /// Records an answer to an invitation that the feature itself did not make.
    void TrackInvitation(InvitationParameters invitation);

    FeatureId GetFeatureId() const { return _featureId; }
    const std::shared_ptr<MetaFeatureModel>& Model() const { return _model; }
    const std::shared_ptr<MetaFeatureLogicService>& LogicService() const { return _logicService; }
    const std::shared_ptr<MetaFeatureAnalyticsHandler>& AnalyticsHandler() const { return _analyticsHandler; }
    const std::shared_ptr<MetaFeatureNotificationsHandler>& NotificationsHandler() const { return _notificationsHandler; }
    const std::shared_ptr<MetaFeatureAssetProvider>& AssetProvider() const { return _assetProvider; }
    const std::shared_ptr<IMetaFeatureBadgeViewModel>& BadgeViewModel() const { return _badgeViewModel; }
    /// Main, info, cooldown, onboarding, finished and reward, those that the feature has.
    const std::vector<std::shared_ptr<MetaFeatureScreenViewModel>>& ScreenViewModels() const { return _screens; }
    std::shared_ptr<MetaFeatureScreenViewModel> ScreenViewModel(MetaFeatureScreenKind kind) const;
    /// One for each screen, in the order onboarding, info, main, cooldown, finished, reward.
    MetaFeatureOpenScreenCommands OpenScreenCommands() const;
    std::shared_ptr<MetaFeatureOpenScreenCommand> OpenCommand(MetaFeatureScreenKind kind) const;
    Ref<IMetaFeatureBadgeWidget> Badge() const { return _badge; }
    Ref<IMetaFeatureBannerWidget> Banner() const { return _banner; }
    Ref<UILossWarningBase> LossWarningPopup() const { return _lossWarningPopup; }
    Ref<UILossWarningInfoItemBase> LossWarningInfoItem() const { return _lossWarningInfoItem; }
    Ref<UILossWarningInfoItemBase> QuitLossWarningInfoItem() const { return _quitLossWarningInfoItem; }

protected:
    // The feature's factories. The state, configuration and model come first; the analytics handler exists before the
    // logic service is made, and both before the view models.
    virtual std::shared_ptr<MetaFeatureConfig> CreateConfig();
    /// As a rule from `CreateConfig()` and `State()`.
    virtual std::shared_ptr<MetaFeatureModel> CreateModel() = 0;
    virtual std::shared_ptr<MetaFeatureAnalyticsHandler> CreateAnalyticsHandler() = 0;
    virtual std::shared_ptr<MetaFeatureLogicService> CreateLogicService() = 0;
    /// Null for a feature that sends no notifications. May use `Model()`.
    virtual std::shared_ptr<MetaFeatureNotificationsHandler> CreateNotificationsHandler() { return nullptr; }
    /// Null for a screen that the feature does not have. By default, the template's own view model for each screen
    /// that the asset provider names.
    virtual std::shared_ptr<MetaFeatureScreenViewModel> CreateScreenViewModel(MetaFeatureScreenKind kind);
    /// Null for a feature without loss warnings.
    virtual std::shared_ptr<EndOfLevelViewModelBase> CreateEndOfLevelViewModel() { return nullptr; }
    /// Null for a feature without a badge. By default, the template's own when the asset provider names a badge.
    virtual std::shared_ptr<IMetaFeatureBadgeViewModel> CreateBadgeViewModel();
    virtual std::shared_ptr<IMetaFeatureBannerViewModel> CreateBannerViewModel() { return nullptr; }
    virtual std::shared_ptr<MetaFeatureStateMigrator> CreateStateMigrator() { return nullptr; }
    /// Null for a feature without items in levels. Made once the asset provider is loaded.
    virtual std::shared_ptr<MetaFeatureItemHandler>
    CreateItemHandler(const std::shared_ptr<MetaFeatureAssetProvider>& assetProvider,
                      const std::shared_ptr<MetaFeatureModel>& model) {
        return nullptr;
    }
    virtual std::string GetAssetProviderVariantLabel() const;
    /// The slots of the home banner in which the banner shows.
    virtual std::vector<BannerPlacement> BannerPlacements() const { return {}; }
    /// Throws for a text that is not one of the feature's states.
    virtual std::shared_ptr<MetaFeatureState> GetStateFromBackendString(const std::string& data) const;
    /// The feature's own start-up work, once the model runs and before the view models are made.
    virtual Task<> TryInitCustomLogicAsync() { return Task<>::Completed(); }

    // Hooks, each with the template's behaviour.
    virtual void OnTimerRefresh() {}
    virtual void OnMainScreenClosed();
    virtual void OnboardingDeclined();
    virtual void OnboardingDeclinedFromBanner();
    virtual void OnboardingStart();
    virtual void OnboardingStartFromBanner();
    virtual Task<> OnOnboardingStartAsync();
    virtual void OnLevelSetup();
    virtual void OnLevelStarted(bool revived);
    virtual void OnLevelCompleted(const LevelCompletedData& data);
    virtual void OnLevelFailed(bool quit);
    virtual void OnFeatureEnded(EndReasonType endReasonType);
    virtual void OnPlayerRevived();
    virtual void OnApplicationQuit();
    virtual void OnConnectivityChanged(bool isConnected, const std::string& reason);
    virtual Task<> OnHomeScreenEnterAsync(MetaFeatureHomeScreenEnterMode enterMode);
    virtual Task<> CreateShowOnboardingPopupRequest();
    virtual Task<> CreateShowMainPopupRequest();
    virtual Task<> CreateShowFinishedPopupRequest();
    virtual Task<> CreateRewardsAutoPopup(bool isMandatory);
    virtual Task<> ShowOnboardPopup();
    virtual Task<> ShowFinishedPopup();
    virtual void ClaimPendingRewards();
    virtual void OnBadgeInit();
    virtual void OnBannerInit() {}

    /// A home refresh that nobody waits for.
    void ForceOnHomeScreenRefresh();
    Task<> ShowOnboardPopupInternal();
    std::shared_ptr<MetaFeatureState> State() const;

private:
    void InitHandlers();
    void InitViewModels(bool onlyBadge);
    void WireScreen(const std::shared_ptr<MetaFeatureScreenViewModel>& screen);
    void SetupUI(bool onlyBadge);
    void RegisterCommands();
    /// What it hears lives as long as its lifetime, and needs no undoing.
    void SubscribeToEvents();
    void RestoreScreenCallbacks();
    void LoadAssetProvider();
    /// At start-up, before the model decides anything by it.
    void ForgetALevelLeftOpen();
    Task<> HandleAutoRewardsAsync();
    Task<> HandleAutoOnboardingAsync();
    Task<> RegisterPopup(TriggerType type, std::function<Task<bool>()> show);
    /// A callback for a manager that outlives this controller: false once the controller is gone.
    std::function<Task<bool>()> WhileAlive(Task<bool> (MetaFeatureController::*show)());
    Task<bool> ShowOnboardingRequest();
    Task<bool> ShowMainRequest();
    Task<bool> ShowFinishedRequest();
    Task<bool> ShowRewardRequest();
    void OnLevelLost() { OnLevelFailed(false); }
    void OnLevelQuit() { OnLevelFailed(true); }
    std::string FeatureName() const;

    FeatureId _featureId;
    std::shared_ptr<MetaFeatureModel> _model;
    std::shared_ptr<MetaFeatureLogicService> _logicService;
    std::shared_ptr<MetaFeatureAnalyticsHandler> _analyticsHandler;
    std::shared_ptr<MetaFeatureNotificationsHandler> _notificationsHandler;
    std::shared_ptr<MetaFeatureAssetProvider> _assetProvider;
    std::shared_ptr<MetaFeatureItemHandler> _itemHandler;
    std::shared_ptr<IMetaFeatureBadgeViewModel> _badgeViewModel;
    std::shared_ptr<IMetaFeatureBannerViewModel> _bannerViewModel;
    std::vector<std::shared_ptr<MetaFeatureScreenViewModel>> _screens;
    std::vector<std::shared_ptr<MetaFeatureOpenScreenCommand>> _commands;
    /// Puts back what each screen's callbacks were before the controller added its own.
    std::vector<std::function<void()>> _restoreScreenCallbacks;
    std::shared_ptr<EndOfLevelViewModelBase> _endOfLevelViewModel;
    std::shared_ptr<ShowTutorialHandOverlayCommand> _showTutorialHandOverlayCommand;
    Ref<IMetaFeatureBadgeWidget> _badge;
    Ref<IMetaFeatureBannerWidget> _banner;
    Ref<UILossWarningBase> _lossWarningPopup;
    Ref<UILossWarningInfoItemBase> _lossWarningInfoItem;
    Ref<UILossWarningInfoItemBase> _quitLossWarningInfoItem;
    bool _isInitialized = false;
    /// While a home visit runs, an onboarding waits for the main screen to close.
    bool _shouldOpenMainCommandWait = false;
    double _mainScreenOpenedAt = 0;
};

} // namespace pitfold
