/*
 * Decides whether an ad of a given type may load or show, by testing rules against the current
 * game state. `AdPolicies::FromConfig` turns the settings into one group of rules per ad type,
 * choosing first-session or later values as it builds. `PolicyAdBlocker` then finds the group for
 * a type and puts the question to its rules afresh on each call; one refusal is enough to hold the
 * ad back. The rules keep no history of their own, as times, level counts and impressions come
 * from `IAdsGameState`.
 */
#include "sdk/ads/AdPolicies.h"

#include "core/text/Text.h"

namespace pitfold {
namespace {

/// The short general form of a duration: "0:06:40", with days ahead ("1:0:00:00") and a fraction only when there is
/// one.
std::string ShortGeneral(TimeSpan span) {
    // The sign is taken off first and written in front, so minus five seconds gives "-0:00:05".
    const TimeSpan length = span.Duration();
    std::string text = span < TimeSpan::Zero() ? "-" : "";
    if (length.Days() > 0) text += fmt::format("{}:", length.Days());
    text += fmt::format("{}:{:02}:{:02}", length.Hours(), length.Minutes(), length.Seconds());
    if (const int64_t fraction = length.Ticks() % TimeSpan::TicksPerSecond; fraction != 0) {
        // Padding to seven digits keeps the leading zeros of the fraction: 500000 ticks become
        // "0500000" and, with the trailing zeros cut, ".05". The loop ends because the fraction is
        // not zero.
        std::string digits = fmt::format("{:07}", fraction);
        while (digits.ends_with('0'))
            digits.pop_back();
        text += "." + digits;
    }
    return text;
}

std::string NameOf(AdType adType) {
    return std::string(EnumName(adType));
}

TimeSpan Seconds(int seconds) {
    return TimeSpan::FromSeconds(seconds);
}

} // namespace

std::string GameStartupDelayPolicy::Description() const {
    return fmt::format("Game startup delay ({})", ShortGeneral(Delay));
}

bool GameStartupDelayPolicy::IsAdAllowed(const IAdsGameState& gameState) const {
    // Reaching the delay exactly is enough, so a delay of zero allows from the start.
    return gameState.GameClock().TimeSinceStartup() >= Delay;
}

std::string XLevelsCompletedPolicy::Description() const {
    return fmt::format("Level startup delay ({})", LevelsToComplete);
}

bool XLevelsCompletedPolicy::IsAdAllowed(const IAdsGameState& gameState) const {
    return gameState.LevelCompletedCount() >= LevelsToComplete;
}

std::string TimeSinceLastAdPolicy::Description() const {
    return fmt::format("Cannot show {} seconds after {}.", DelayDuration.TotalSeconds(), NameOf(_adType));
}

bool TimeSinceLastAdPolicy::IsAdAllowed(const IAdsGameState& gameState) const {
    const std::optional<GameSessionSnapshot> last = gameState.TryGetLastImpressionGameSnapshot(_adType);
    // With no earlier impression there is nothing to wait for. With a delay of 90 seconds and the
    // last impression at 200, the rule refuses until the clock reads 290.
    return !last || gameState.GameClock().TimeSinceStartup() - last->TimeSinceGameLaunch >= DelayDuration;
}

std::string LevelsSinceLastAdPolicy::Description() const {
    return fmt::format("Complete {} levels since last {} impression", LevelsToComplete, NameOf(_adType));
}

bool LevelsSinceLastAdPolicy::IsAdAllowed(const IAdsGameState& gameState) const {
    const std::optional<GameSessionSnapshot> last = gameState.TryGetLastImpressionGameSnapshot(_adType);
    // Counts the levels completed after the snapshot: with 3 asked for and 10 completed at the
    // last impression, the rule allows from 13. Zero allows at once.
    return !last || gameState.LevelCompletedCount() - last->LevelsCompleted >= LevelsToComplete;
}

std::string CooldownOnXImpressionsPolicy::Description() const {
    return fmt::format("Cooldown every {} {} ({})", ImpressionsToCooldown, NameOf(_adType),
                       ShortGeneral(CooldownDuration));
}

bool CooldownOnXImpressionsPolicy::IsAdAllowed(const IAdsGameState& gameState) const {
    // Zero turns the rule off and must be caught before the remainder below, which cannot be taken
    // by zero.
    if (ImpressionsToCooldown == 0) return true;
    const std::optional<GameSessionSnapshot> last = gameState.TryGetLastImpressionGameSnapshot(_adType);
    if (!last) return true;
    // The pause applies only while the count sits on a multiple. With a limit of 50 and a cooldown
    // of 300 seconds, impression 50 at 1000 seconds blocks up to and including 1300; impression 51
    // then leaves a remainder of 1, and the next is allowed at once.
    if (gameState.GetAdImpressionCount(_adType) % ImpressionsToCooldown != 0) return true;
    return gameState.GameClock().TimeSinceStartup() - last->TimeSinceGameLaunch > CooldownDuration;
}

// A new setting needs its own line here, or `fields` does not see it.
void BannerAdPolicyConfig::Describe(Fields& fields) {
    fields("AllowAds", AllowAds);
    fields("ShowOnboardingBootDelay", ShowOnboardingBootDelay);
    fields("PreloadOnboardingBootDelay", PreloadOnboardingBootDelay);
    fields("PreloadBootDelay", PreloadBootDelay);
}

void RewardedAdPolicyConfig::Describe(Fields& fields) {
    fields("AllowAds", AllowAds);
    fields("ShowImprLimit", ShowImprLimit);
    fields("ShowImprLimitCooldown", ShowImprLimitCooldown);
    fields("PreloadOnboardingBootDelay", PreloadOnboardingBootDelay);
    fields("PreloadBootDelay", PreloadBootDelay);
}

void InterstitialAdPolicyConfig::Describe(Fields& fields) {
    fields("AllowAds", AllowAds);
    fields("ShowOnboardingBootDelay", ShowOnboardingBootDelay);
    fields("ShowBootDelay", ShowBootDelay);
    fields("ShowFrequencySeconds", ShowFrequencySeconds);
    fields("ShowDelayAfterRv", ShowDelayAfterRv);
    fields("ShowLevelsAfterRv", ShowLevelsAfterRv);
    fields("ShowOnboardingFinishLevels", ShowOnboardingFinishLevels);
    fields("ShowFinishLevels", ShowFinishLevels);
    fields("ShowFrequencyLevels", ShowFrequencyLevels);
    fields("PreloadOnboardingBootDelay", PreloadOnboardingBootDelay);
    fields("PreloadBootDelay", PreloadBootDelay);
}

void AdPolicyConfig::Describe(Fields& fields) {
    fields("UseAdPolicies", UseAdPolicies);
    fields("BannerAdPolicies", BannerAdPolicies);
    fields("RewardedAdPolicies", RewardedAdPolicies);
    fields("InterstitialAdPolicies", InterstitialAdPolicies);
}

// Only these three types get a group; `PolicyAdBlocker` allows a type without one. The session
// flag is used up here, so the finished rules do not switch to the later values by themselves.
AdPolicies AdPolicies::FromConfig(const AdPolicyConfig& config, bool isFirstGameSession) {
    AdPolicies policies;
    policies.UseAdPolicies = config.UseAdPolicies;
    policies.AdPolicyGroups[AdType::Banner] = CreateBannerAdPolicyGroup(config.BannerAdPolicies, isFirstGameSession);
    policies.AdPolicyGroups[AdType::Interstitial] =
        CreateInterstitialAdPolicyGroup(config.InterstitialAdPolicies, isFirstGameSession);
    policies.AdPolicyGroups[AdType::RewardedVideo] =
        CreateRewardedAdPolicyGroup(config.RewardedAdPolicies, isFirstGameSession);
    return policies;
}

AdPolicyGroup AdPolicies::CreateBannerAdPolicyGroup(const BannerAdPolicyConfig& config, bool isFirstGameSession) {
    AdPolicyGroup group;
    group.FeatureTogglePolicy->Enabled = config.AllowAds;
    group.CanPreloadPolicies.push_back(std::make_shared<GameStartupDelayPolicy>(
        Seconds(isFirstGameSession ? config.PreloadOnboardingBootDelay : config.PreloadBootDelay)));
    // Later sessions get an empty show list, which allows at once.
    if (isFirstGameSession)
        group.CanShowPolicies.push_back(
            std::make_shared<GameStartupDelayPolicy>(Seconds(config.ShowOnboardingBootDelay)));
    return group;
}

AdPolicyGroup AdPolicies::CreateInterstitialAdPolicyGroup(const InterstitialAdPolicyConfig& config,
                                                          bool isFirstGameSession) {
    AdPolicyGroup group;
    group.FeatureTogglePolicy->Enabled = config.AllowAds;
    group.CanPreloadPolicies.push_back(std::make_shared<GameStartupDelayPolicy>(
        Seconds(isFirstGameSession ? config.PreloadOnboardingBootDelay : config.PreloadBootDelay)));
    // All six rules must agree, so the longest wait wins. With the default settings, an
    // interstitial at 400 seconds and a rewarded video at 450 hold the next interstitial back
    // until 540, not 490.
    group.CanShowPolicies = {
        std::make_shared<GameStartupDelayPolicy>(
            Seconds(isFirstGameSession ? config.ShowOnboardingBootDelay : config.ShowBootDelay)),
        std::make_shared<TimeSinceLastAdPolicy>(AdType::Interstitial, Seconds(config.ShowFrequencySeconds)),
        std::make_shared<LevelsSinceLastAdPolicy>(AdType::Interstitial, config.ShowFrequencyLevels),
        std::make_shared<TimeSinceLastAdPolicy>(AdType::RewardedVideo, Seconds(config.ShowDelayAfterRv)),
        std::make_shared<LevelsSinceLastAdPolicy>(AdType::RewardedVideo, config.ShowLevelsAfterRv),
        std::make_shared<XLevelsCompletedPolicy>(isFirstGameSession ? config.ShowOnboardingFinishLevels
                                                                    : config.ShowFinishLevels),
    };
    return group;
}

AdPolicyGroup AdPolicies::CreateRewardedAdPolicyGroup(const RewardedAdPolicyConfig& config, bool isFirstGameSession) {
    AdPolicyGroup group;
    group.FeatureTogglePolicy->Enabled = config.AllowAds;
    group.CanPreloadPolicies.push_back(std::make_shared<GameStartupDelayPolicy>(
        Seconds(isFirstGameSession ? config.PreloadOnboardingBootDelay : config.PreloadBootDelay)));
    group.CanShowPolicies.push_back(std::make_shared<CooldownOnXImpressionsPolicy>(
        AdType::RewardedVideo, config.ShowImprLimit, Seconds(config.ShowImprLimitCooldown)));
    return group;
}

// The order of the checks matters: having no policies refuses, policies switched off or a missing
// group allow, and only then does the type's own toggle count. A toggle that is off thus has no
// effect while `UseAdPolicies` is false. The returned pointer leads into `_adPolicies` and is good
// only until `SetPolicies` replaces them.
const AdPolicyGroup* PolicyAdBlocker::GroupDeciding(AdType adType, bool& answer) const {
    if (!_adPolicies) {
        answer = false;
        return nullptr;
    }
    const auto group = _adPolicies->AdPolicyGroups.find(adType);
    if (!_adPolicies->UseAdPolicies || group == _adPolicies->AdPolicyGroups.end()) {
        answer = true;
        return nullptr;
    }
    if (!group->second.FeatureTogglePolicy->Enabled) {
        answer = false;
        return nullptr;
    }
    return &group->second;
}

bool PolicyAdBlocker::AllAllow(const std::vector<std::shared_ptr<IAdPolicy>>& policies) const {
    // An empty list allows, and the first refusal ends the walk.
    return std::ranges::all_of(policies, [&](const auto& policy) { return policy->IsAdAllowed(_gameState); });
}

bool PolicyAdBlocker::IsAdTypeAllowed(AdType adType) const {
    bool answer = true;
    // A deciding group means that the type's toggle is on; delays and cooldowns are not asked
    // here.
    return GroupDeciding(adType, answer) ? true : answer;
}

bool PolicyAdBlocker::CanPreloadAd(AdType adType) const {
    bool answer = true;
    const AdPolicyGroup* group = GroupDeciding(adType, answer);
    return group ? AllAllow(group->CanPreloadPolicies) : answer;
}

bool PolicyAdBlocker::CanShowAd(AdType adType) const {
    bool answer = true;
    const AdPolicyGroup* group = GroupDeciding(adType, answer);
    return group ? AllAllow(group->CanShowPolicies) : answer;
}

std::string PolicyAdBlocker::CreateCannotShowAdMessage(AdType adType) const {
    if (!_adPolicies) return "PolicyAdBlocker is not initialized.";
    const auto group = _adPolicies->AdPolicyGroups.find(adType);
    if (group == _adPolicies->AdPolicyGroups.end())
        return "No policies are defined for this ad type. Something went wrong.";
    // Gathers the refusing rules of both lists, show rules first, and ends as an empty string when
    // none refuses. For a banner with the default delays at the start of a first session the
    // result is "Game startup delay (0:06:40)", as the preload delay of zero passes.
    std::vector<std::string> refusals;
    for (const auto* list : {&group->second.CanShowPolicies, &group->second.CanPreloadPolicies})
        for (const std::shared_ptr<IAdPolicy>& policy : *list)
            if (!policy->IsAdAllowed(_gameState)) refusals.push_back(policy->Description());
    return Text::Join("\n", refusals);
}

} // namespace pitfold
