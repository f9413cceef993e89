#pragma once

#include "core/data/Fields.h"
#include "sdk/ads/BannerStyle.h"

namespace pitfold {

/// Grows by `GrowthRate` with every step: with 500 and 0.5, 500 then 750.
struct GrowthCurve {
    GrowthCurve() = default;
    GrowthCurve(int initialValue, float growthRate) : InitialValue(float(initialValue)), GrowthRate(growthRate) {}
    void Describe(Fields& fields);
    float GetExponentialGrowth(int iterations) const;

    float InitialValue = 0;
    float GrowthRate = 0;
};

/// One ad unit of a waterfall.
struct AdPlacementConfig {
    void Describe(Fields& fields);
    bool operator==(const AdPlacementConfig&) const = default;

    std::string AdUnitId;
    bool IsHighValue = false;
};

/// The ad units of one format, tried in order.
struct AdWaterfallConfig {
    void Describe(Fields& fields);

    /// Passes of one load, and the run of failed passes after which the waterfall gives up for good.
    int MaxWaterfallAttempts = 3;
    /// Further tries of the last unit at the end of a pass.
    int ExtraLoadAttempts = 2;
    /// Milliseconds before each further try.
    GrowthCurve ExtraLoadDelay{500, 0.5f};
    std::vector<AdPlacementConfig> Ads;
};

struct InterstitialWaterfallConfig : AdWaterfallConfig {
    static constexpr const char* ConfigId = "sdk-ads-interstitial-waterfall";
};

struct RewardedWaterfallConfig : AdWaterfallConfig {
    static constexpr const char* ConfigId = "sdk-ads-rewarded-waterfall";
};

struct BannerWaterfallConfig : AdWaterfallConfig {
    static constexpr const char* ConfigId = "sdk-ads-banner-waterfall";
    void Describe(Fields& fields);

    /// The style that stands for none: at the bottom, and transparent.
    static const BannerStyle NullEquivalentBannerStyle;
    BannerStyle DefaultBannerStyle = NullEquivalentBannerStyle;
};

/// Which provider modules win.
struct AdProviderSelectionConfig {
    static constexpr const char* ConfigId = "sdk-ads-ad-provider-selection";
    void Describe(Fields& fields);

    bool ForceDummyAdsInEditor = true;
    bool ForceDummyAdsOnDevice = false;
};

/// A source of one waterfall configuration, whatever its class.
class IWaterfallConfigSource {
public:
    virtual ~IWaterfallConfigSource() = default;
    virtual void UpdateConfig() = 0;
    virtual const AdWaterfallConfig& Config() const = 0;
};

template <class T>
class WaterfallConfigSource final : public IWaterfallConfigSource {
public:
    explicit WaterfallConfigSource(std::shared_ptr<T> handle) : _handle(std::move(handle)) {}
    void UpdateConfig() override { _handle->UpdateConfig(); }
    const AdWaterfallConfig& Config() const override { return _handle->Config(); }

private:
    std::shared_ptr<T> _handle;
};

template <class Handle>
std::shared_ptr<IWaterfallConfigSource> WaterfallSourceOf(std::shared_ptr<Handle> handle) {
    return std::make_shared<WaterfallConfigSource<Handle>>(std::move(handle));
}

} // namespace pitfold
