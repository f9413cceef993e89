#pragma once

#include "core/data/OrderedMap.h"
#include "core/object/Object.h"
#include "game/meta/seasonpass/ISeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassEvents.h"
#include "game/meta/seasonpass/config/SeasonPassConfig.h"

namespace pitfold {

class IUIService;
class LogicService;
class SeasonPassAnalyticsHandler;
class SeasonPassBadgeViewModel;
class SeasonPassCommandManager;
class SeasonPassLocalViewState;
class SeasonPassModel;
class SeasonPassState;
class SeasonPassViewModel;
struct LevelCompletedData;
struct SeasonPassBadgeViewModelSavedModel;

/// The season pass while the game scene lives: finds this season's model (a new one, or the saved one), turns won
/// levels into points, pays claimed rewards and the previous season's bank, activates the premium path, and keeps its
/// states saved and mirrored to the backend. What it listens to belongs to the lifetime that it is given, which ends
/// with the feature's, while the controller is still held.
class SeasonPassController final : public Object, public ISeasonPassController {
public:
    static constexpr const char* SeasonPassItemId = "SeasonPass";
    static constexpr const char* EventId = "SeasonPass";
    /// Given back to a player who wears the golden frame without an active premium pass.
    static constexpr const char* DataAvatarFrameId = "af_00";
    /// Its key in the player data of the older upload road.
    static constexpr const char* USER_DATA_SEASON_PASS_STATE = "seasonPassState";

    SeasonPassController(Ref<IUIService> uiService, Owner lifetime);
    ~SeasonPassController() override;

    bool IsInitialized() const override { return _isInitialized; }
    bool IsPremiumActive() const override;
    std::shared_ptr<Timer> PassTimer() const override { return _passTimer; }
    void Progress(int amount) override;
    void ClaimAllUnclaimedRewards() override;
    Json GetAnalytics() const override;
    Task<> OnHomeAnimationCheck() override;
    Task<> CheckScreensToOpen() override;
    Task<> OpenSeasonPassUnClaimedRewardsPopUp() override;
    Task<> OpenSeasonPassBonusBankPopUp() override;
    Task<> OnIapShopActivateClick() override;
    Task<PlacementBannerActivateClickResult> OnPlacementBannerActivateClick() override;
    void LogModel() const override;
    void SaveViewModelState(const SeasonPassViewModelSavedModel& savedModel) override;
    void ActivatePremiumPass(bool isFromBackend) override;
    void Dispose() override;

    const std::shared_ptr<SeasonPassModel>& Model() const { return _model; }
    const std::shared_ptr<SeasonPassViewModel>& ViewModel() const { return _viewModel; }
    const std::shared_ptr<SeasonPassBadgeViewModel>& BadgeViewModel() const { return _badgeViewModel; }
    const std::shared_ptr<SeasonPassCommandManager>& CommandManager() const { return _commandManager; }
    const std::shared_ptr<SeasonPassState>& State() const { return _state; }

    /// The premium screen's buy button: buys the pass through the store.
    Task<> OnSeasonPassActivatePremiumClicked(std::string entryPoint);
    /// The bank screen's claim: pays the previous season's bank once.
    void ClaimBonusVault();
    /// Pays a bought premium pass: the season is joined if it was not, its date goes on the list of bought passes,
    /// and the premium path opens. False when there is no season to pay it into.
    static bool DeliverPremiumPurchase();

    /// The older road's download.
    static void PreloadData(const OrderedMap<std::string, std::string>& playerData);
    static void ResetSavedViewModel();
    /// Tells the season pass, once the meta layer is up, that the backend holds a premium pass.
    static void RegisterEventTrigger();
    static void HandleGoldenFrameRemoval();

private:
    class SeasonPassControllerListener final : public SeasonPassEventListener {
    public:
        explicit SeasonPassControllerListener(SeasonPassController* controller) : _controller(controller) {}
        void OnRewardClaimed(const RewardSettings& reward) override;
        void OnRewardClaimed(const std::shared_ptr<SeasonPassMilestone>& milestone,
                             SeasonPassPathType pathType) override;
        void OnProgressAdded(const std::vector<Outcome>& outcomes) override;
        void SeasonPassInitialized() override;
        void OnPremiumPassActivatedFromBackend() override;

    private:
        SeasonPassController* _controller;
    };

    void InitializeState();
    void CreateNewSeason();
    void BuildViewModels(bool fresh);
    void SaveAndMirror();
    void EnrollIfNeeded();
    void Subscribe();
    void OnLevelCompleted(const LevelCompletedData& data);
    void OnActivatePremiumRequested();
    void SaveBadgeState(const SeasonPassBadgeViewModelSavedModel& savedModel);
    void UpdatePremiumPassStatus() const;
    static Task<> GrantLivesBonus();
    static Task<bool> ShowPurchaseConfirmation(std::shared_ptr<SeasonPassCommandManager> commands);

    Ref<IUIService> _uiService;
    Owner _lifetime;
    std::optional<SeasonPassConfigObject> _config;
    std::shared_ptr<SeasonPassState> _state;
    std::shared_ptr<SeasonPassLocalViewState> _viewState;
    std::shared_ptr<SeasonPassModel> _model;
    std::unique_ptr<LogicService> _logicService;
    std::shared_ptr<SeasonPassViewModel> _viewModel;
    std::shared_ptr<SeasonPassBadgeViewModel> _badgeViewModel;
    std::shared_ptr<SeasonPassAnalyticsHandler> _analyticsHandler;
    std::shared_ptr<SeasonPassCommandManager> _commandManager;
    std::shared_ptr<Timer> _passTimer;
    SeasonPassControllerListener _seasonPassListener{this};
    bool _isInitialized = false;
};

} // namespace pitfold
