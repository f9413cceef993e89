#pragma once

#include "core/data/Enum.h"
#include "core/math/Math.h"
#include "core/object/Event.h"

namespace pitfold {

enum class AdFormat { Interstitial, Rewarded, Banner };
ENUM_NAMES(AdFormat, Interstitial, Rewarded, Banner)

/// How one network of a mediated waterfall answered.
struct AdNetworkResponse {
    enum class LoadState { AdLoadNotAttempted, AdLoaded, FailedToLoad };

    std::optional<std::string> NetworkName;
    LoadState AdLoadState = LoadState::AdLoadNotAttempted;
    int64_t LatencyMillis = 0;
    /// Empty when there was no error.
    std::string Error;
};
ENUM_NAMES(AdNetworkResponse::LoadState, AdLoadNotAttempted, AdLoaded, FailedToLoad)

struct AdWaterfallInfo {
    std::string Name;
    std::string TestName;
    int64_t LatencyMillis = 0;
    std::vector<AdNetworkResponse> NetworkResponses;
};

/// What the network says of an ad.
struct AdNetworkAdInfo {
    std::string AdUnitIdentifier;
    /// Empty for a load.
    std::string Placement;
    std::string NetworkName;
    /// -1 when the network cannot tell.
    double Revenue = -1;
    std::string RevenuePrecision;
    std::optional<AdWaterfallInfo> WaterfallInfo;
};

struct AdNetworkErrorInfo {
    int64_t Code = 0;
    std::string Message;
    std::optional<AdWaterfallInfo> WaterfallInfo;
};

struct AdNetworkReward {
    std::string Label;
    int Amount = 0;
};

enum class AdNetworkBannerPosition { TopCenter, BottomCenter };

/// One format's callbacks, each with the ad unit first. All on the main thread.
struct AdNetworkCallbacks {
    Event<std::string, AdNetworkAdInfo> Clicked;
    Event<std::string, AdNetworkAdInfo> Displayed;
    Event<std::string, AdNetworkAdInfo> Loaded;
    Event<std::string, AdNetworkErrorInfo> LoadFailed;
    Event<std::string, AdNetworkErrorInfo, AdNetworkAdInfo> DisplayFailed;
    Event<std::string, AdNetworkAdInfo> Hidden;
    Event<std::string, AdNetworkAdInfo> RevenuePaid;
    Event<std::string, AdNetworkReward, AdNetworkAdInfo> ReceivedReward;
};

/// The ad-mediation network that a phone would give. Each load ends in exactly one loaded or load-failed callback, and
/// each show in displayed then hidden, or in display-failed.
class IAdNetwork {
public:
    static IAdNetwork& Default();
    /// For tests; null puts the stand-in back.
    static void SetDefault(std::shared_ptr<IAdNetwork> network);
    virtual ~IAdNetwork() = default;

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    /// Returns before the network is ready; `SdkInitialized` says when it is.
    virtual void InitializeSdk(const std::vector<std::string>& adUnitIds) = 0;

    virtual bool IsReady(AdFormat format, const std::string& adUnitId) = 0;
    virtual void SetAdExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key,
                                     const std::string& value) = 0;
    virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
    virtual void Show(AdFormat format, const std::string& adUnitId, const std::string& placement,
                      const std::string& customData) = 0;

    /// Creates the banner and starts its first load.
    virtual void CreateBanner(const std::string& adUnitId, AdNetworkBannerPosition position) = 0;
    virtual void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void SetBannerCustomData(const std::string& adUnitId, const std::string& customData) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void UpdateBannerPosition(const std::string& adUnitId, AdNetworkBannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    /// In density-independent units from the top-left corner.
    virtual Rect GetBannerLayout(const std::string& adUnitId) = 0;
    virtual float ScreenDensity() = 0;

    AdNetworkCallbacks& Callbacks(AdFormat format) { return _callbacks[size_t(format)]; }
    /// The network's configuration, which nobody reads.
    Event<Json> SdkInitialized;

private:
    std::array<AdNetworkCallbacks, 3> _callbacks;
};

} // namespace pitfold
