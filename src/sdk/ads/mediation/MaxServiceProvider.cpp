/*
 * Registers a service module that makes the interstitial, rewarded and banner providers around one
 * shared initializer, analytics bridge and monitor list. The initializer waits for external
 * analytics, binds the ads consent, then starts the network with the user id and the ad units from
 * the three waterfall configs. Its task ends when the network reports itself initialized, or with
 * the exception that stopped it.
 */
#include "sdk/ads/mediation/MaxServiceProvider.h"

#include "core/text/Text.h"
#include "sdk/ads/AdsConfigs.h"
#include "sdk/ads/mediation/ApplicationEvents.h"
#include "sdk/config/TypedConfig.h"
#include "sdk/privacy/PrivacyService.h"

namespace pitfold {

REGISTER_EXTENSION(IServiceModule, MaxServiceProvider);

namespace {

template <ConfigType T>
void AddAdUnitIds(const std::shared_ptr<ConfigService>& configService, std::vector<std::string>& ids) {
    // Called from inside StartNetwork, so the exception comes out through that coroutine's task.
    if (!configService) throw ConfigNotInitializedException();
    const auto handle = configService->GetHandle<T>();
    for (const AdPlacementConfig& ad : handle->Config().Ads)
        ids.push_back(ad.AdUnitId);
}

} // namespace

Task<> MaxInitializer::Initialize() {
    // The flag goes up before the start runs, so a call made while the first is still waiting
    // starts nothing. Such a call gets a default task, not the first one's.
    if (std::exchange(_initializeCalledOnce, true)) return {};
    return Start();
}

Task<> MaxInitializer::Start() {
    // UserId is read only after this wait, and the consent is set before InitializeSdk is reached.
    co_await _externalAnalytics->Initialize();
    BindConsent();
    co_await StartNetwork(_externalAnalytics->UserId());
}

void MaxInitializer::BindConsent() {
    const auto apply = [](ConsentKind kind, ConsentStatus status) {
        if (kind != ConsentKind::AdsTailoring) return;
        IAdNetwork::Default().SetHasUserConsent(status == ConsentStatus::Granted ||
                                                status == ConsentStatus::NotDetermined);
    };
    _privacyService.ConsentStatusChanged.Subscribe(Forever, apply);
    // The subscription brings later changes; this call applies the status already held.
    apply(ConsentKind::AdsTailoring, _privacyService.GetConsentStatus(ConsentKind::AdsTailoring));
}

Task<> MaxInitializer::StartNetwork(std::string userId) {
    std::vector<std::string> ids;
    AddAdUnitIds<InterstitialWaterfallConfig>(_configService, ids);
    AddAdUnitIds<RewardedWaterfallConfig>(_configService, ids);
    AddAdUnitIds<BannerWaterfallConfig>(_configService, ids);
    IAdNetwork& network = IAdNetwork::Default();
    network.SetExtraParameter("disable_b2b_ad_unit_ids", Text::Join(",", ids));
    network.SetUserId(userId);
    const CompletionSource<> ready;
    // Subscribed before InitializeSdk, so a signal raised during that call is not missed.
    const SubscriptionId subscription = network.SdkInitialized.Subscribe(Forever, [ready] { ready.SetResult(); });
    try {
        network.InitializeSdk(ids);
        co_await ready.GetTask();
    } catch (...) {
        // The subscription is made with Forever, so the failing path has to remove it just as the
        // normal one does.
        network.SdkInitialized.Unsubscribe(subscription);
        throw;
    }
    network.SdkInitialized.Unsubscribe(subscription);
}

MaxServiceProvider::MaxServiceProvider() {
    const std::shared_ptr<ILogger> logger = LoggerFactory::Create("Tarvo.Sdk.MediationMax");
    const auto bridge = std::make_shared<TarvoSdkAnalytics>();
    const auto initializer = std::make_shared<MaxInitializer>(bridge, TypedConfig::Service, PrivacyService::Instance());
    const std::vector<std::shared_ptr<IAdMonitor>> monitors = InstantiateMonitors();
    GameClock::Init();
    _interstitialAdProvider = std::make_shared<ApplovinMaxInterstitialAdProvider>(
        logger, initializer, std::make_shared<AdAnalytics>(bridge, AdType::Interstitial), monitors);
    _rewardedAdProvider = std::make_shared<ApplovinMaxRewardedAdProvider>(
        logger, initializer, std::make_shared<AdAnalytics>(bridge, AdType::RewardedVideo), monitors);
    _bannerAdProvider = std::make_shared<ApplovinMaxBannerAdProvider>(
        logger, initializer, std::make_shared<AdAnalytics>(bridge, AdType::Banner), monitors);
}

} // namespace pitfold
