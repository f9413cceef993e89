/*
 * Runs the hints of the first walk-through, one for the home badge and one per step on the main
 * screen. Both commands subscribe to their events before they show the hint, poll flags that the
 * event handlers set, then unsubscribe and wait until the hint has been hidden. The polls also end
 * when the thing pointed at has gone, so a closed screen cannot hold up the chain.
 */
#include "game/meta/seasonpass/commands/SeasonPassTutorialSteps.h"

#include "core/async/Wait.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/seasonpass/SeasonPassServices.h"
#include "game/meta/seasonpass/SeasonPassState.h"
#include "game/meta/seasonpass/ui/UISeasonPassBadge.h"
#include "game/meta/seasonpass/ui/UISeasonPassScreen.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/widgets/buttons/FrameEventsBroadcaster.h"
#include "game/util/async/AsyncHelpers.h"

namespace pitfold {
namespace {

constexpr int PollMilliseconds = 100;
constexpr int64_t AutoContinueMilliseconds = 3000;

} // namespace

Task<bool> SeasonPassBadgeTutorialStep::ExecuteCommand(std::any) {
    _badgeClicked = false;
    const auto hidden = std::make_shared<bool>(false);
    // The subscription is tied to this object, which is dropped once the wait is over.
    auto listening = std::make_unique<Object>();
    UISeasonPassBadge::OnSeasonPassBadgeClicked.Subscribe(listening.get(), this,
                                                          &SeasonPassBadgeTutorialStep::OnSeasonPassBadgeClicked);
    SeasonPassProxy::ShowSeasonPassOnboarding({});
    // Keeps the step alive while the polling lambda still reads its flag.
    const std::shared_ptr<SeasonPassBadgeTutorialStep> self = Shared(this);
    // Without a badge on the home screen, or with the lesson gone unanswered, nobody could answer.
    co_await AsyncHelpers::WaitUntilAsync(
        [self] {
            return self->_badgeClicked || !UISeasonPassBadge::Current() || !SeasonPassProxy::IsPointingAtBadge();
        },
        PollMilliseconds);
    SeasonPassProxy::HideSeasonPassOnboarding([hidden] { *hidden = true; });
    listening = nullptr;
    // Waits for the hint to be hidden, so that the next step does not start on top of it.
    co_await AsyncHelpers::WaitUntilAsync([hidden] { return *hidden; }, PollMilliseconds);
    co_return true;
}

void ShowSeasonPassTutorialStep::CleanUp() {
    _hasClaimedReward = false;
    _hasUserInteracted = false;
}

Task<bool> ShowSeasonPassTutorialStep::ExecuteCommand(std::any) {
    const Ref<UISeasonPassScreen> screen = UIProxy::GetOpenScreen<UISeasonPassScreen>();
    const Ref<FrameEventsBroadcaster> broadcaster = SeasonPassServices::FrameEvents();
    // False stops the walk-through: without the screen there is nothing to point at, and without
    // the broadcaster no tap would arrive.
    if (!screen || !broadcaster) co_return false;
    // The first hint asks for the first reward to be tapped and collected; while the pass waits for the services' copy
    // of its lost file no claim pays, so the hint is not shown.
    const bool claimsHeld = SeasonPassServices::AwaitsTheServicesCopy(SeasonPassState().ServerStateKey());
    // Returns before anything is registered, so there is nothing to undo. True lets the following
    // hints run.
    if (_stepIndex == 0 && claimsHeld) co_return true;
    const auto completed = std::make_shared<bool>(false);
    broadcaster->Register(Ref<IFrameEventListener>(this));
    _seasonPassListener = std::make_unique<SeasonPassListener>(this);
    SeasonPassEvents::Register(_seasonPassListener.get());
    screen->ShowTutorial(_stepIndex, {});

    const std::shared_ptr<ShowSeasonPassTutorialStep> self = Shared(this);
    // A hint whose screen has gone can be answered no more.
    const auto gone = [screen] { return UIProxy::GetOpenScreen<UISeasonPassScreen>() != screen; };
    if (_stepIndex == 0) {
        co_await AsyncHelpers::WaitUntilAsync([self, gone] { return self->_hasClaimedReward || gone(); },
                                              PollMilliseconds);
    } else if (_autoContinue) {
        // WhenAny gives the index of the task that ended first. A tap after 1200 ms gives 0; with
        // no tap, the delay ends at 3000 ms and gives 1.
        const size_t first =
            co_await WhenAny({AsyncHelpers::WaitUntilAsync([self, gone] { return self->_hasUserInteracted || gone(); },
                                                           PollMilliseconds),
                              Delay(AutoContinueMilliseconds)});
        // The polling task is still running after the delay has won. Setting the flag lets it end
        // at its next poll.
        if (first == 1) _hasUserInteracted = true;
    } else {
        co_await AsyncHelpers::WaitUntilAsync([self, gone] { return self->_hasUserInteracted || gone(); },
                                              PollMilliseconds);
    }

    if (broadcaster) broadcaster->Unregister(Ref<IFrameEventListener>(this));
    // Unregistered before it is destroyed, since the events were given a raw pointer to it.
    if (_seasonPassListener) SeasonPassEvents::Unregister(_seasonPassListener.get());
    _seasonPassListener.reset();
    // A screen that has gone cannot call back, so the flag is set directly; otherwise the wait
    // below would not end.
    if (screen)
        screen->HideTutorial(_stepIndex, [completed] { *completed = true; });
    else
        *completed = true;
    co_await AsyncHelpers::WaitUntilAsync([completed] { return *completed; }, PollMilliseconds);
    co_return true;
}

} // namespace pitfold
