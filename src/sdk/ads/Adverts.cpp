/*
 * Puts the ads layer together: it chooses the providers, builds the game state and the policies,
 * and creates one manager for each format. CreateWithChosenProviders looks the providers up and
 * passes them to the constructor, which does the wiring; InitializeAsync then starts the managers.
 * The three managers share one policy blocker, clock, connectivity check and quit token, so a
 * change of policies reaches all formats through the same object.
 */
#include "sdk/ads/Adverts.h"

#include "sdk/analytics/AnalyticsEventTracker.h"
#include "sdk/config/TypedConfig.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/CrossModuleServiceProvider.h"

namespace pitfold {
namespace {

template <ConfigType T>
std::shared_ptr<ConfigHandle<T>> HandleOf(const std::shared_ptr<ConfigService>& configService) {
    // Without an initialized service the caller gets a handle made on the spot, so the result is
    // never null for want of a service and the constructor can use it at once.
    return configService && configService->IsInitialized() ? configService->GetHandle<T>()
                                                           : std::make_shared<ConfigHandle<T>>();
}

/// The placeholder module's class, as the service lookup names it.
constexpr const char* DummyAdsModuleName = "DummyAdsServiceProvider";

} // namespace

// Any provider may be null and is then replaced by its no-op counterpart. This has to happen
// before the body runs, because the body dereferences all three.
Adverts::Adverts(std::shared_ptr<ConfigService> configService, std::shared_ptr<IRewardedAdProvider> rewardedAdProvider,
                 std::shared_ptr<IInterstitialAdProvider> interstitialAdProvider,
                 std::shared_ptr<IBannerAdProvider> bannerAdProvider)
    : InterstitialAdProvider(interstitialAdProvider ? std::move(interstitialAdProvider)
                                                    : std::make_shared<NoOpInterstitialAdProvider>()),
      RewardedAdProvider(rewardedAdProvider ? std::move(rewardedAdProvider)
                                            : std::make_shared<NoOpRewardedAdProvider>()),
      BannerAdProvider(bannerAdProvider ? std::move(bannerAdProvider) : std::make_shared<NoOpBannerAdProvider>()),
      _configService(std::move(configService)) {
    // Comes first because the blocker, the clock and the quit token below are all taken from this
    // state. It also subscribes to the providers' impressions.
    _gameStateController = std::make_unique<AdsGameStateController>(*RewardedAdProvider, *InterstitialAdProvider);
    AdsGameState& gameState = _gameStateController->GameState();

    _adPolicyConfigHandle = HandleOf<AdPolicyConfig>(_configService);
    // Covers later changes only; the direct call to UpdateAdPolicies below sets the first
    // policies.
    _adPolicyConfigHandle->UpdateAvailable.Subscribe(this, &Adverts::UpdateAdPolicies);
    // Must exist before UpdateAdPolicies is called, as that method hands the policies to it.
    _adBlocker = std::make_shared<PolicyAdBlocker>(gameState);
    UpdateAdPolicies();

    const std::shared_ptr<IGameClock> clock = gameState.SharedClock();
    const auto connectivity = std::make_shared<DeviceConnectivity>();
    const CancellationToken quit = gameState.GameQuitCancellationToken();

    // The adapter hides the format from the manager, and TypedAdBlocker ties the shared blocker to
    // one ad type. The interstitial manager below differs only in these, its configuration and its
    // logger.
    _rewarded = std::make_shared<PolicyBasedFullScreenAds>(
        std::make_shared<FullScreenRewardedAdProvider>(RewardedAdProvider),
        WaterfallSourceOf(HandleOf<RewardedWaterfallConfig>(_configService)),
        std::make_shared<TypedAdBlocker>(_adBlocker, AdType::RewardedVideo), clock, connectivity,
        LoggerFactory::Create("Tarvo.Sdk.Ads.RewardedAds"), quit);
    _interstitial = std::make_shared<PolicyBasedFullScreenAds>(
        std::make_shared<FullScreenInterstitialAdProvider>(InterstitialAdProvider),
        WaterfallSourceOf(HandleOf<InterstitialWaterfallConfig>(_configService)),
        std::make_shared<TypedAdBlocker>(_adBlocker, AdType::Interstitial), clock, connectivity,
        LoggerFactory::Create("Tarvo.Sdk.Ads.InterstitialAds"), quit);
    // Gets the configuration handle itself: WaterfallSourceOf would show it only as an
    // AdWaterfallConfig, without DefaultBannerStyle.
    _banner = std::make_shared<PolicyBasedBannerAdProvider>(
        BannerAdProvider, HandleOf<BannerWaterfallConfig>(_configService),
        std::make_shared<TypedAdBlocker>(_adBlocker, AdType::Banner), clock, connectivity,
        LoggerFactory::Create("Tarvo.Sdk.Ads.BannerAds"), quit);

    // What an impression earned goes to the SDK's revenue tracking.
    for (Event<AdRevenueData>* revenue :
         {&RewardedAdProvider->AdRevenuePaid, &InterstitialAdProvider->AdRevenuePaid, &BannerAdProvider->AdRevenuePaid})
        revenue->Subscribe(this, &Adverts::TrackRevenue);
}

void Adverts::UpdateAdPolicies() {
    // Refreshed before it is read, so that the policies are built from the newest configuration
    // and not from the one the handle held before.
    _adPolicyConfigHandle->UpdateConfig();
    _adBlocker->SetPolicies(AdPolicies::FromConfig(_adPolicyConfigHandle->Config(),
                                                   _gameStateController->GameState().IsFirstGameSession()));
}

void Adverts::TrackRevenue(const AdRevenueData& revenue) {
    AnalyticsEventTracker::TrackEvent(revenue.ToEvent());
}

// Goes one at a time: interstitials start only when the rewarded manager has finished, and banners
// come last.
Task<> Adverts::InitializeAsync() {
    co_await _rewarded->InitializeAsync();
    co_await _interstitial->InitializeAsync();
    co_await _banner->InitializeAsync();
}

std::shared_ptr<Adverts> Adverts::CreateWithChosenProviders() {
    // Copied, since the handle is a temporary that may be gone after this statement.
    const AdProviderSelectionConfig selection = TypedConfig::GetHandle<AdProviderSelectionConfig>()->Config();
    const bool forced = ApplicationInfo::IsEditor() ? selection.ForceDummyAdsInEditor : selection.ForceDummyAdsOnDevice;
    // Must come before the lookups below, which the priority is meant to steer. With the default
    // settings the placeholder gets the highest int in the editor and the lowest on a device.
    CrossModuleServiceProvider::SetPriority(DummyAdsModuleName,
                                            forced ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min());
    // A lookup that finds no provider may leave a null here, which the constructor accepts.
    auto rewarded = CrossModuleServiceProvider::GetService<IRewardedAdProvider>();
    auto interstitial = CrossModuleServiceProvider::GetService<IInterstitialAdProvider>();
    auto banner = CrossModuleServiceProvider::GetService<IBannerAdProvider>();
    return std::make_shared<Adverts>(TypedConfig::Service, std::move(rewarded), std::move(interstitial),
                                     std::move(banner));
}

} // namespace pitfold
