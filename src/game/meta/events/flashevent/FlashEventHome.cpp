/*
 * Decides which flash event screen the home screen should bring up, and opens it as a popup. The
 * home check waits until the manager is initialized, refreshes the button and stores one choice in
 * _flashEventScreenToOpen. CheckScreensToOpen() later takes that choice, drops it if the player is
 * offline, and otherwise queues a popup request whose callback opens the screen and waits for it.
 * The methods for shown screens set the marks that keep the same popup from being chosen again,
 * and RefreshViews() brings the visible parts up to date.
 */
#include "core/async/Wait.h"
#include "game/backend/IConnectivityManager.h"
#include "game/framework/HomeRequests.h"
#include "game/framework/popups/AutoPopupRequest.h"
#include "game/gameflow/SessionStart.h"
#include "game/meta/events/flashevent/FlashEventManager.h"
#include "game/meta/events/flashevent/FlashEventScreenIds.h"
#include "game/meta/events/flashevent/FlashEventServices.h"
#include "game/meta/events/flashevent/FlashEventUI.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIProxy.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

// An offer must still hold this many seconds ahead, so that no screen opens for something about to
// lapse. At 17:59:55 the check asks about 18:00:05, which is past a window ending at 18:00.
constexpr double LookAheadSeconds = 10;
/// The solo event's screen, found by its id so that neither event needs the other.
constexpr std::string_view SoloEventScreenId = "soloEventScreen";

// Without a session the answer is 0, which keeps the once-per-session popups from showing.
int GamesOfSession() {
    SessionStart* const session = FlashEventServices::Session();
    return session ? session->CurrentGamesOfSession : 0;
}

// A missing connectivity manager counts as offline.
bool IsOnline() {
    IConnectivityManager* monitor = FlashEventServices::Connectivity();
    return monitor && monitor->IsConnected();
}

/// Opens the screen and waits until it, and the progression screen that it may hand over to, are closed.
Task<bool> OpenAndWait(const char* id) {
    ScreenParameters parameters;
    const CompletionSource<> continued;
    parameters[FlashEventScreenIds::ContinuationCallbackKey] = Action([continued] { continued.SetResult(); });
    if (!co_await UIProxy::OpenScreenByIdAndWaitForCloseAsync(id, parameters)) co_return false;
    // The progression screen may follow, and may step aside for a claimed chest and come back.
    for (;;) {
        // Each round first waits out a claimed chest, then looks for the progression screen and
        // waits for it to close. The wait ends only when neither is showing, because a closed
        // progression screen may just have made room for a chest.
        while (UIFlashEventProgressionScreen::IsShowingClaimedChest())
            co_await NextFrame();
        const Ref<UIFlashEventProgressionScreen> progression = UIProxy::GetOpenScreen<UIFlashEventProgressionScreen>();
        if (!progression) co_return true;
        co_await UIProxy::WaitForScreenToCloseAsync(progression);
    }
}

} // namespace

Task<> FlashEventManager::CheckZezeVozUvavAsync() {
    Log::Info("[Home Animation] CheckZezeVozUvav");
    // Compares the level about to be played: with PlayerLevel() at 9 and an appearance level of
    // 11, 10 is too low and nothing happens.
    if (!EventEnabled() || PlayerLevel() + 1 < LevelAppearance()) co_return;
    Log::Info("{}<color=yellow>CheckHomeAnimation: Loop stopped because of Flash Event animations.</color>",
              DEBUG_PREFIX);
    try {
        if (!_isInitialized) {
            Log::Info("{}<color=yellow>CheckHomeAnimation: Loop stopped to wait for FlashEventManager to "
                      "initialize.</color>",
                      DEBUG_PREFIX);
            // The callback holds its own copy of the completion source, and the subscription's
            // owner lives in the coroutine until the wait is over.
            const CompletionSource<> initialized;
            const Object waiting;
            Initialized.Subscribe(&waiting, [initialized] { initialized.SetResult(); });
            co_await initialized.GetTask();
        }
        DoPlayFlashEventHomeAnimations();
    } catch (const TaskCancelled&) {
        // Passed on so that the caller learns of the cancellation. This handler has to come before
        // the general one, which logs an error and lets the home flow carry on.
        throw;
    } catch (const std::exception& error) {
        Log::Error("{} Flash Event animation error: {}", DEBUG_PREFIX, error.what());
    }
}

// Refreshes the button and chooses at most one screen, but opens nothing itself.
void FlashEventManager::DoPlayFlashEventHomeAnimations() {
    // Clears a choice left from an earlier visit that was never picked up.
    _flashEventScreenToOpen = FlashEventScreensToOpen::None;
    const DateTime now = Now();
    const DateTime soon = now + TimeSpan::FromSeconds(LookAheadSeconds);
    // True until the popup has been marked as shown in this session, and only once the session has
    // counted a game.
    const bool firstOfSession = !HasOnboardingPopupBeenShownThisSession && GamesOfSession() > 0;
    if (IsParticipating()) {
        Log::Info("{}Playing animations. Player is participating.", DEBUG_PREFIX);
        if (const Ref<UIFlashEventButton> button = FlashEventServices::Button())
            button->UpdateStateAndDisplayWithAnimationIfEnabled(*this, {});
        if (!CurrentEntryIsFinished()) {
            if (CurrentEntryIsParticipatingInDuel() && CurrentEntryCurrentDuelIsFinished() &&
                !CurrentEntryCurrentDuelHasProgressionPopupBeenShownSinceEnding()) {
                // The result of a finished duel that the player has not seen comes before the
                // offer of a new one.
                _flashEventScreenToOpen = FlashEventScreensToOpen::Progression;
            } else if (firstOfSession && CanPlayerJoinDuel() && CouldPlayerJoinDuelAtTimeIfConnected(soon)) {
                _flashEventScreenToOpen = FlashEventScreensToOpen::Progression;
                // Marked as soon as it is chosen, so the offer of the next duel comes once per
                // session.
                OnOnboardingPopupShown();
            }
        } else if (!CurrentEntryHasProgressionScreenBeenShownSinceEventEnded() &&
                   (CurrentEntryEndState() == FlashEventEndStates::Won || now >= CurrentEntryEndTimeUtc())) {
            // A finished entry is shown once: a win right away, another ending only when the
            // event's end time has come.
            _flashEventScreenToOpen = FlashEventScreensToOpen::Progression;
        }
    } else {
        Log::Info("{}Playing animations. Player is not participating.", DEBUG_PREFIX);
        if (const Ref<UIFlashEventButton> button = FlashEventServices::Button()) button->UpdateStateAndDisplay(*this);
        if (CanPlayerJoin() && firstOfSession && CouldPlayerJoinAtTimeIfConnected(soon))
            _flashEventScreenToOpen = FlashEventScreensToOpen::Onboarding;
    }
    Log::Info("{}Will open {} screen.", DEBUG_PREFIX, EnumName(_flashEventScreenToOpen));
}

// Takes the stored choice and clears it in one step, so a second call does not open the same
// screen again.
Task<> FlashEventManager::CheckScreensToOpen() {
    const FlashEventScreensToOpen chosen = std::exchange(_flashEventScreenToOpen, FlashEventScreensToOpen::None);
    AutoPopupRequest request{.TriggerEvent = TriggerSource::ZezeVozUvav};
    if (chosen == FlashEventScreensToOpen::Progression) {
        if (!IsOnline())
            co_return Log::Warning("{}CheckHomeAnimation: Will NOT open Flash Event Progression screen because player "
                                   "is not connected.",
                                   DEBUG_PREFIX);
        // The state is read now and not when the choice was made; a player who has left since then
        // gets the request as an event start.
        request.TriggerType = !IsParticipating()                ? TriggerType::EventStart
                              : CurrentEntryIsRewardAvailable() ? TriggerType::UnclaimedRewards
                                                                : TriggerType::EventEnd;
        request.TryShowPopupCallback = ShowProgressPopup;
    } else if (chosen == FlashEventScreensToOpen::Onboarding) {
        if (!IsOnline())
            co_return Log::Warning("{}CheckHomeAnimation: Will NOT open Flash Event Onboarding screen because player "
                                   "is not connected.",
                                   DEBUG_PREFIX);
        const Ref<UIManager> screens = FlashEventServices::Screens();
        // A start screen that is already closing no longer blocks the invitation.
        const bool startGameShowing = screens && screens->StartGame &&
                                      screens->StartGame->State() != UIOpenCloseComponent::States::Closed &&
                                      screens->StartGame->State() != UIOpenCloseComponent::States::Closing;
        if (startGameShowing || UIProxy::IsScreenOpen(SoloEventScreenId))
            co_return Log::Warning("{}CheckHomeAnimation: Will NOT open Flash Event Onboarding screen because Start "
                                   "Game or Solo Event screen is open.",
                                   DEBUG_PREFIX);
        // Only the first invitation that a player ever sees takes a visit of its own; one that was closed comes
        // back as a start, in its turn, and leaves the visit's other popups their place.
        request.TriggerType = EventsPlayedCount() < 1 && !HasOnboardingPopupEverBeenShown() ? TriggerType::Mandatory
                                                                                            : TriggerType::EventStart;
        request.TryShowPopupCallback = ShowOnboarding;
    } else {
        co_return;
    }
    co_await HomeRequests::Popup(std::move(request));
}

Task<bool> FlashEventManager::ShowOnboarding() {
    // An invitation that was asked for earlier in the visit may come after the player has joined, from another
    // request or from the duels' button: its Join would only be refused, and the screen would lead nowhere.
    if (const Ref<FlashEventManager> manager = Instance(); manager && manager->IsParticipating()) {
        Log::Info("{}Will NOT open the onboarding screen: the player has joined meanwhile.", DEBUG_PREFIX);
        // False tells the caller that no screen was shown, the same answer OpenAndWait() gives
        // when the screen does not open.
        return Task<bool>::Completed(false);
    }
    return OpenAndWait(FlashEventScreenIds::Onboarding);
}

Task<bool> FlashEventManager::ShowProgressPopup() {
    return OpenAndWait(FlashEventScreenIds::Progression);
}

void FlashEventManager::OpenProgressionScreen() {
    // A claimed chest has it step aside, and brings it back itself. Any other screen or popup, such as one that the
    // player has just opened, is waited for: the next frame asks again.
    if (UIProxy::IsAnyScreenShowing() || UIFlashEventProgressionScreen::IsShowingClaimedChest()) return;
    UIProxy::OpenScreenByIdAsync(FlashEventScreenIds::Progression);
}

// The session mark is set on every call, but the lasting one is saved only the first time, which
// avoids needless saves. The button's notification goes away too, since the player has now seen
// the offer.
void FlashEventManager::OnOnboardingPopupShown() {
    HasOnboardingPopupBeenShownThisSession = true;
    if (!state->HasOnboardingPopupBeenShown) {
        state->HasOnboardingPopupBeenShown = true;
        SaveState();
    }
    if (const Ref<UIFlashEventButton> button = FlashEventServices::Button()) button->DisplayNotificationGo(false);
}

void FlashEventManager::OnInfoScreenShown() {
    if (state->HasInfoScreenBeenShown) return;
    state->HasInfoScreenBeenShown = true;
    SaveState();
}

// Marks what the player has now seen, so that the home check does not bring it up again. Several
// marks may be set by one visit, and the state is saved only if at least one of them is new.
void FlashEventManager::OnProgressionScreenShown() {
    FlashEventEntry* entry = MutableEntry();
    if (!entry) return;
    bool changed = false;
    const auto set = [&changed](bool& flag) {
        // Must look at the flag before setting it, and keeps an earlier change when a later flag
        // was already set.
        changed = changed || !flag;
        flag = true;
    };
    // A negative index means that no stage has been reached, so there is nothing to mark yet.
    if (CurrentEntryHighestReachedStageIndex() >= 0) set(entry->HasProgressionScreenBeenShownSinceReachingFirstStage);
    if (CurrentEntryIsFinished()) {
        set(entry->HasProgressionScreenBeenShownSinceEventEnded);
        // An entry that finished without a win also counts as a loss the player has been shown.
        if (entry->EndState != FlashEventEndStates::Won) set(entry->HasProgressionScreenBeenShownSincePlayerLost);
    }
    if (CurrentEntryIsParticipatingInDuel() && CurrentEntryCurrentDuelIsFinished())
        set(entry->CurrentDuelState.HasProgressionPopupBeenShownSinceEnding);
    if (changed) SaveState();
}

void FlashEventManager::RefreshViews() {
    // Without a screen manager there is nothing to draw on, so state changes can call this at any
    // time.
    if (!FlashEventServices::Screens()) return;
    if (const Ref<UIFlashEventButton> button = FlashEventServices::Button())
        button->UpdateStateAndDisplayWithAnimationIfEnabled(*this, {});
    // Updates the progression screen only if it is open, and never opens it.
    if (const Ref<UIFlashEventProgressionScreen> screen = UIProxy::GetOpenScreen<UIFlashEventProgressionScreen>())
        screen->UpdateStateAndDisplayWithAnimation(*this, {});
}

} // namespace pitfold
