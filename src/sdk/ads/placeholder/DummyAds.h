#pragma once

#include "engine/scene/Component.h"
#include "sdk/ads/AdProviders.h"
#include "sdk/foundation/CrossModuleServiceProvider.h"

namespace pitfold {

class Button;
class TextInput;
class Template;

/// How the placeholder ads load.
struct DummyAdsConfig {
    static constexpr const char* ConfigId = "sdk-ads-dummy";
    void Describe(Fields& fields);

    /// Seconds, a negative one taken as none.
    double BannerLoadDuration() const { return std::max(0.0f, BannerLoadDurationInSeconds); }
    double InterstitialLoadDuration() const { return std::max(0.0f, InterstitialLoadDurationInSeconds); }
    double RewardedLoadDuration() const { return std::max(0.0f, RewardedLoadDurationInSeconds); }

    /// Every load asks the tester, rather than waiting its duration.
    bool ShowAdPrompts = false;
    float BannerLoadDurationInSeconds = 2;
    float InterstitialLoadDurationInSeconds = 2;
    float RewardedLoadDurationInSeconds = 3;
};

/// A placeholder full-screen ad: the tester closes it, makes it fail, or (rewarded) grants a reward.
class DummyInterstitialAd : public Component {
public:
    void SetAdInfo(AdInfoRef adInfo);
    const AdInfoRef& AdInfo() const { return _adInfo; }

    void OnCloseClicked();
    void OnFailToShowClicked();

    Event<> Closed;
    Event<> FailedToShow;

protected:
    void OnEnable() override;
    /// The page's own node goes, unless it has already.
    void DestroyPage();

    AdInfoRef _adInfo;
};

class DummyRewardedAd final : public DummyInterstitialAd {
public:
    void OnGrantRewardClicked();
    const AdRewardRef& Reward() const { return _reward; }

private:
    void OnEnable() override;

    AdRewardRef _reward;
};

/// A strip at the top or bottom of the screen that reports clicks and where it is.
class DummyBannerAd final : public Component {
public:
    void SetBannerStyle(const IReadOnlyBannerStyle& style);
    /// Screen pixels from the bottom-left corner.
    Rect GetBannerRect() const;

    Event<> BannerClicked;

private:
    void OnEnable() override;
    void ApplyStyle();

    std::optional<BannerStyle> _currentBannerStyle;
};

/// A load that waits its duration, or asks the tester through a prompt.
Task<bool> SimulateAdLoad(std::string adUnitId, std::string formatName, double (DummyAdsConfig::*duration)() const);

class DummyInterstitialAdProvider final : public IInterstitialAdProvider {
public:
    DummyInterstitialAdProvider();

    Task<> InitializeAsync() override { return {}; }
    bool CanShowAd(const std::string&) override { return _isAdLoaded; }
    void ShowAd(const std::string& adId, const std::string& placementName) override;
    Task<bool> LoadAdAsync(std::string adUnitId) override;

private:
    std::shared_ptr<Template> _template;
    bool _isAdLoaded = false;
};

class DummyRewardedAdProvider final : public IRewardedAdProvider {
public:
    DummyRewardedAdProvider();

    Task<> InitializeAsync() override { return {}; }
    bool CanShowAd(const std::string&) override { return _isAdLoaded; }
    void ShowAd(const std::string& adId, const std::string& placementName) override;
    Task<bool> LoadAdAsync(std::string adUnitId) override;

private:
    Task<> Show(AdInfoRef info);

    std::shared_ptr<Template> _template;
    bool _isAdLoaded = false;
};

class DummyBannerAdProvider final : public IBannerAdProvider {
public:
    Task<> InitializeAsync() override;
    bool CanShowAd(const std::string&) override { return bool(_instantiatedBannerAd); }
    void ShowAd(const std::string&) override;
    void HideAd(const std::string&) override;
    void DestroyAd(const std::string&) override;
    std::shared_ptr<const IReadOnlyBannerStyle> GetAdStyle(const std::string&) override { return _currentStyle; }
    void SetAdStyle(const std::string& adId, const IReadOnlyBannerStyle& style) override;
    Task<bool> LoadAdAsync(std::string adUnitId, std::string placementName, BannerStyle style) override;
    AdRect GetAdRect(const std::string& adId) override;

private:
    std::shared_ptr<Template> _template;
    Ref<DummyBannerAd> _instantiatedBannerAd;
    std::shared_ptr<const BannerStyle> _currentStyle;
};

/// The placeholder module: for test builds, in place of a network.
class DummyAdsServiceProvider final : public IServiceModule,
                                      public ProvidesService<IRewardedAdProvider>,
                                      public ProvidesService<IInterstitialAdProvider>,
                                      public ProvidesService<IBannerAdProvider> {
public:
    DummyAdsServiceProvider();

private:
    std::shared_ptr<IRewardedAdProvider> Provide(std::type_identity<IRewardedAdProvider>) override {
        return _rewardedAdProvider;
    }
    std::shared_ptr<IInterstitialAdProvider> Provide(std::type_identity<IInterstitialAdProvider>) override {
        return _interstitialAdProvider;
    }
    std::shared_ptr<IBannerAdProvider> Provide(std::type_identity<IBannerAdProvider>) override {
        return _bannerAdProvider;
    }

    std::shared_ptr<DummyRewardedAdProvider> _rewardedAdProvider;
    std::shared_ptr<DummyInterstitialAdProvider> _interstitialAdProvider;
    std::shared_ptr<DummyBannerAdProvider> _bannerAdProvider;
};

} // namespace pitfold
