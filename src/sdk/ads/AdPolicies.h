/*
 * Declares the rules that limit ads, the settings they are built from and the blockers that answer
 * whether an ad may load or show. An `AdPolicyConfig` becomes an `AdPolicies` value with a group
 * of rules per ad type, which goes to `PolicyAdBlocker::SetPolicies`. `TypedAdBlocker` fixes the
 * ad type for a caller that deals with one format, while `ManualAdBlocker` answers from a single
 * flag. The rules get the game state as a const reference on each call and store none of it.
 */
#pragma once

#include <map>

#include "sdk/ads/AdsGameState.h"

namespace pitfold {

/// One rule of when an ad may load or show.
class IAdPolicy {
public:
    virtual ~IAdPolicy() = default;
    // Text for the message that explains a refusal; `PolicyAdBlocker` asks for it only when the
    // rule refuses.
    virtual std::string Description() const = 0;
    virtual bool IsAdAllowed(const IAdsGameState& gameState) const = 0;
};

// A plain switch that ignores the game state. It starts off by itself, but `AdPolicyGroup` turns
// its own on.
class FeatureTogglePolicy final : public IAdPolicy {
public:
    std::string Description() const override { return "Ad is disabled"; }
    bool IsAdAllowed(const IAdsGameState&) const override { return Enabled; }

    bool Enabled = false;
};

class GameStartupDelayPolicy final : public IAdPolicy {
public:
    explicit GameStartupDelayPolicy(TimeSpan delay) : Delay(delay) {}
    std::string Description() const override;
    bool IsAdAllowed(const IAdsGameState& gameState) const override;

    TimeSpan Delay;
};

// Compares the total count of completed levels, whereas `LevelsSinceLastAdPolicy` counts from an
// impression.
class XLevelsCompletedPolicy final : public IAdPolicy {
public:
    explicit XLevelsCompletedPolicy(int levelsToComplete) : LevelsToComplete(levelsToComplete) {}
    std::string Description() const override;
    bool IsAdAllowed(const IAdsGameState& gameState) const override;

    int LevelsToComplete;
};

class TimeSinceLastAdPolicy final : public IAdPolicy {
public:
    TimeSinceLastAdPolicy(AdType adType, TimeSpan delayDuration) : DelayDuration(delayDuration), _adType(adType) {}
    std::string Description() const override;
    bool IsAdAllowed(const IAdsGameState& gameState) const override;

    TimeSpan DelayDuration;

private:
    // The type whose last impression is measured, which need not be the type being held back:
    // interstitials also wait after rewarded videos.
    AdType _adType;
};

class LevelsSinceLastAdPolicy final : public IAdPolicy {
public:
    LevelsSinceLastAdPolicy(AdType adType, int levelsToComplete)
        : LevelsToComplete(levelsToComplete), _adType(adType) {}
    std::string Description() const override;
    bool IsAdAllowed(const IAdsGameState& gameState) const override;

    int LevelsToComplete;

private:
    AdType _adType;
};

/// After every `ImpressionsToCooldown` impressions, a pause of strictly more than `CooldownDuration`.
class CooldownOnXImpressionsPolicy final : public IAdPolicy {
public:
    CooldownOnXImpressionsPolicy(AdType adType, int impressionsToCooldown, TimeSpan cooldownDuration)
        : ImpressionsToCooldown(impressionsToCooldown), CooldownDuration(cooldownDuration), _adType(adType) {}
    std::string Description() const override;
    bool IsAdAllowed(const IAdsGameState& gameState) const override;

    // Zero switches the rule off.
    int ImpressionsToCooldown;
    TimeSpan CooldownDuration;

private:
    AdType _adType;
};

// There is no show delay for later sessions: after the first one, no start-up rule holds back
// showing a banner.
struct BannerAdPolicyConfig {
    void Describe(Fields& fields);
    bool AllowAds = true;
    int ShowOnboardingBootDelay = 400;
    int PreloadOnboardingBootDelay = 0;
    int PreloadBootDelay = 0;
};

struct RewardedAdPolicyConfig {
    void Describe(Fields& fields);
    bool AllowAds = true;
    // The number of impressions between two pauses, not a cap: after a pause, another 50 may
    // follow by default.
    int ShowImprLimit = 50;
    int ShowImprLimitCooldown = 300;
    int PreloadOnboardingBootDelay = 0;
    int PreloadBootDelay = 0;
};

struct InterstitialAdPolicyConfig {
    void Describe(Fields& fields);
    bool AllowAds = true;
    int ShowOnboardingBootDelay = 300;
    int ShowBootDelay = 0;
    // Measured from the last interstitial, while the two `AfterRv` values are measured from the
    // last rewarded video. Both kinds of wait must have passed.
    int ShowFrequencySeconds = 90;
    int ShowDelayAfterRv = 90;
    // Zero makes a level rule pass at once, so by default only times hold interstitials back.
    int ShowLevelsAfterRv = 0;
    int ShowOnboardingFinishLevels = 0;
    int ShowFinishLevels = 0;
    int ShowFrequencyLevels = 0;
    int PreloadOnboardingBootDelay = 0;
    int PreloadBootDelay = 0;
};

/// Seconds and counts. The values named Onboarding apply in the first session only.
struct AdPolicyConfig {
    static constexpr const char* ConfigId = "sdk-ad-policies";
    void Describe(Fields& fields);

    // Off by default, and then each type is allowed whatever the settings below say, `AllowAds`
    // included.
    bool UseAdPolicies = false;
    BannerAdPolicyConfig BannerAdPolicies;
    RewardedAdPolicyConfig RewardedAdPolicies;
    InterstitialAdPolicyConfig InterstitialAdPolicies;
};

// Copying a group copies pointers, so the copies share one toggle and the same rules.
struct AdPolicyGroup {
    AdPolicyGroup() { FeatureTogglePolicy->Enabled = true; }

    std::shared_ptr<pitfold::FeatureTogglePolicy> FeatureTogglePolicy =
        std::make_shared<pitfold::FeatureTogglePolicy>();
    std::vector<std::shared_ptr<IAdPolicy>> CanShowPolicies;
    std::vector<std::shared_ptr<IAdPolicy>> CanPreloadPolicies;
};

struct AdPolicies {
    static AdPolicies FromConfig(const AdPolicyConfig& config, bool isFirstGameSession);
    static AdPolicyGroup CreateBannerAdPolicyGroup(const BannerAdPolicyConfig& config, bool isFirstGameSession);
    static AdPolicyGroup CreateInterstitialAdPolicyGroup(const InterstitialAdPolicyConfig& config,
                                                         bool isFirstGameSession);
    static AdPolicyGroup CreateRewardedAdPolicyGroup(const RewardedAdPolicyConfig& config, bool isFirstGameSession);

    // Differs from the default in `AdPolicyConfig`: policies built by hand apply unless switched
    // off, while `FromConfig` copies the setting.
    bool UseAdPolicies = true;
    std::map<AdType, AdPolicyGroup> AdPolicyGroups;
};

class IAdBlocker {
public:
    virtual ~IAdBlocker() = default;
    virtual bool IsAdTypeAllowed(AdType adType) const = 0;
    virtual bool CanPreloadAd(AdType adType) const = 0;
    virtual bool CanShowAd(AdType adType) const = 0;
    virtual std::string CreateCannotShowAdMessage(AdType adType) const = 0;
};

// The questions of `IAdBlocker` for one ad type that is already chosen.
class ITypedAdBlocker {
public:
    virtual ~ITypedAdBlocker() = default;
    virtual bool IsAdAllowed() const = 0;
    virtual bool CanPreloadAd() const = 0;
    virtual bool CanShowAd() const = 0;
    virtual std::string CreateCannotShowAdMessage() const = 0;
};

// Shares its blocker, so policies newly set on that blocker count from the next call. The blocker
// must not be null.
class TypedAdBlocker final : public ITypedAdBlocker {
public:
    TypedAdBlocker(std::shared_ptr<IAdBlocker> adBlocker, AdType adType)
        : _adBlocker(std::move(adBlocker)), _adType(adType) {}
    bool IsAdAllowed() const override { return _adBlocker->IsAdTypeAllowed(_adType); }
    bool CanPreloadAd() const override { return _adBlocker->CanPreloadAd(_adType); }
    bool CanShowAd() const override { return _adBlocker->CanShowAd(_adType); }
    std::string CreateCannotShowAdMessage() const override { return _adBlocker->CreateCannotShowAdMessage(_adType); }

private:
    std::shared_ptr<IAdBlocker> _adBlocker;
    AdType _adType;
};

/// Answers by the rules in force; with none set yet, nothing may load or show.
class PolicyAdBlocker final : public IAdBlocker {
public:
    // Only a reference is kept, so the game state must outlive the blocker.
    explicit PolicyAdBlocker(const IAdsGameState& gameState) : _gameState(gameState) {}
    // Replaces the whole set at once; nothing is merged with the rules before.
    void SetPolicies(AdPolicies policies) { _adPolicies = std::make_shared<const AdPolicies>(std::move(policies)); }

    bool IsAdTypeAllowed(AdType adType) const override;
    bool CanPreloadAd(AdType adType) const override;
    bool CanShowAd(AdType adType) const override;
    std::string CreateCannotShowAdMessage(AdType adType) const override;

private:
    /// The group when the format's policies decide; else null, with `answer` set.
    const AdPolicyGroup* GroupDeciding(AdType adType, bool& answer) const;
    bool AllAllow(const std::vector<std::shared_ptr<IAdPolicy>>& policies) const;

    std::shared_ptr<const AdPolicies> _adPolicies;
    const IAdsGameState& _gameState;
};

// Gives one answer whatever the type, without rules or game state.
class ManualAdBlocker final : public IAdBlocker {
public:
    explicit ManualAdBlocker(bool areAdsAllowed) : AreAdsAllowed(areAdsAllowed) {}
    bool IsAdTypeAllowed(AdType) const override { return AreAdsAllowed; }
    bool CanPreloadAd(AdType) const override { return AreAdsAllowed; }
    bool CanShowAd(AdType) const override { return AreAdsAllowed; }
    std::string CreateCannotShowAdMessage(AdType) const override { return "Ads are blocked."; }

    // May be changed after construction; the next question gets the new answer.
    bool AreAdsAllowed;
};

} // namespace pitfold
