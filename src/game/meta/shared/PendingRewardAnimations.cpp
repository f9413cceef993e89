/*
 * Plays the home screen's collect animations for pending coins, then lives, then unlimited lives
 * time, by turning each callback-style animation into something a coroutine can await. The pending
 * amounts are static values of UIHome, and a kind with less than 1 pending is logged and skipped.
 * Each animation is awaited before the next amount is read, so two kinds do not fly at once.
 */
#include "game/meta/shared/PendingRewardAnimations.h"

#include "game/meta/shared/FeatureServices.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/async/AsyncHelpers.h"

namespace pitfold {
namespace {

// The end of an animation is noticed at a poll, so the next kind may start up to about this long
// after it.
constexpr int PollMilliseconds = 100;

/// Plays one collect animation of the home screen and waits for its end.
Task<> PlayAndWait(const std::function<void(Action onComplete)>& play) {
    // The flag is shared between the completion callback and the poll, so it stays alive for
    // whichever of them is let go last.
    const auto done = std::make_shared<bool>(false);
    play([done] { *done = true; });
    co_await AsyncHelpers::WaitUntilAsync([done] { return *done; }, PollMilliseconds);
}

} // namespace

Task<> PlayPendingRewardAnimations(std::function<void(std::string_view)> log) {
    log("Trigger pending reward animation");
    const Ref<UIManager> screens = FeatureServices::Screens();
    // Past this check the code uses the home screen and its animations without further tests.
    // Without them the task ends at once and the pending amounts are left as they are.
    if (!screens || !screens->HomeCollectAnimations || !screens->Home) co_return;
    const Ref<UIHomeCollectAnimations> animations = screens->HomeCollectAnimations;
    const Ref<Node> livesIcon = screens->Home->LivesIconTransform();

    if (const int coins = UIHome::PendingCoins; coins >= 1) {
        log(fmt::format("Pending coins are {}", coins));
        co_await PlayAndWait([&](Action done) { animations->GiveCoins(Vec2(0, 0), coins, {}, std::move(done)); });
    } else {
        log("No coins pending reward animation");
    }
    // Read only after the coins have landed, so lives that became pending during that flight are
    // counted too.
    if (const int lives = UIHome::PendingLives; lives >= 1) {
        log(fmt::format("Pending Lives are {}", lives));
        co_await PlayAndWait([&](Action done) { animations->GiveLives(lives, {}, livesIcon, {}, std::move(done)); });
    } else {
        log("No lives pending reward animation");
    }
    if (const int seconds = UIHome::PendingLivesTimer; seconds >= 1) {
        log(fmt::format("Pending Lives Timer are {}", seconds));
        co_await PlayAndWait(
            [&](Action done) { animations->GiveUnlimitedLivesInSeconds(seconds, {}, livesIcon, {}, std::move(done)); });
    } else {
        log("No lives timer pending reward animation");
    }
}

} // namespace pitfold
