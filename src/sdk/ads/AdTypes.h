#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/data/Enum.h"

namespace pitfold {

/// The kinds of ad that the SDK's analytics tell apart. The ads layer uses only RewardedVideo, Interstitial and Banner.
enum class AdType {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6
};
ENUM_NAMES(AdType, Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner)

/// Why no ad can be shown now; written by name in logs and analytics.
enum class AdUnavailableReason {
    Unknown = 0,
    ModuleNotInitialized = 1,
    RejectedByAdPolicy = 2,
    AdNotLoaded = 3,
    RejectedByAdProvider = 4,
    AdLoading = 5,
};
ENUM_NAMES(AdUnavailableReason, Unknown, ModuleNotInitialized, RejectedByAdPolicy, AdNotLoaded, RejectedByAdProvider,
           AdLoading)

/// Which ad: the network's unit, and the game's placement when it is known.
class IAdInfo {
public:
    virtual ~IAdInfo() = default;
    virtual const std::string& AdUnitId() const = 0;
    virtual const std::optional<std::string>& PlacementName() const = 0;
};
using AdInfoRef = std::shared_ptr<const IAdInfo>;

class AdInfo final : public IAdInfo {
public:
    AdInfo(std::string adUnitId, std::optional<std::string> placementName)
        : _adUnitId(std::move(adUnitId)), _placementName(std::move(placementName)) {}
    static AdInfoRef Make(std::string adUnitId, std::optional<std::string> placementName = {}) {
        return std::make_shared<AdInfo>(std::move(adUnitId), std::move(placementName));
    }

    const std::string& AdUnitId() const override { return _adUnitId; }
    const std::optional<std::string>& PlacementName() const override { return _placementName; }

private:
    std::string _adUnitId;
    std::optional<std::string> _placementName;
};

/// What a rewarded ad grants.
class IAdReward {
public:
    virtual ~IAdReward() = default;
    virtual const std::string& Name() const = 0;
    virtual int Amount() const = 0;
    virtual const std::optional<std::string>& AdPlacementName() const = 0;
};
using AdRewardRef = std::shared_ptr<const IAdReward>;

class AdReward final : public IAdReward {
public:
    AdReward(std::string name, int amount, std::optional<std::string> adPlacementName)
        : _name(std::move(name)), _amount(amount), _adPlacementName(std::move(adPlacementName)) {}

    const std::string& Name() const override { return _name; }
    int Amount() const override { return _amount; }
    const std::optional<std::string>& AdPlacementName() const override { return _adPlacementName; }
    bool operator==(const AdReward& other) const {
        return _name == other._name && _amount == other._amount && _adPlacementName == other._adPlacementName;
    }
    /// The three members by name.
    std::string ToString() const;

private:
    std::string _name;
    int _amount;
    std::optional<std::string> _adPlacementName;
};

/// Screen pixels, from the bottom-left corner.
struct AdRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const AdRect&) const = default;
};

} // namespace pitfold
