/*
 * Runs the invitation to a race and the panel that explains a running one. The invitation keeps a
 * continuation from its opener: joining hands it to the progression screen, and the close button
 * runs it once the popup closes. Both ways work by subscribing a listener to onClose before
 * closing, because Close() raises that event. Both panels refresh their time through the shared
 * timer helper, the invitation from the event's window and the info panel from the player's entry.
 */
#include "game/meta/races/classicrace/UIClassicRacePopups.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenId.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {
namespace {

using Invitation = EventInvitationAnalyticsData::AnalyticsInvitationType;

// Ticks once right away, so the label is filled before the first callback, and then hands the
// function over for as long as the component is enabled. The direct call has to come first, since
// the move empties `tick`. Without a backend neither happens.
void RegisterTimer(Component& component, std::function<void(DateTime)> tick) {
    IPlayfabManager* backend = ClassicRaceServices::Backend();
    if (!backend) return;
    tick(ClassicRaceServices::ServerTime());
    backend->RegisterTimerCallback(component.WhileEnabled(), std::move(tick));
}

} // namespace

REGISTER_TYPE(UIClassicRaceOnboardingPopup);
REGISTER_TYPE(UIClassicRaceInfoPopup);
REGISTER_TYPE(UIClassicRaceInfoScreen);
REGISTER_HANDLER(UIClassicRaceOnboardingPopup, OnJoinButtonClicked);
REGISTER_HANDLER(UIClassicRaceInfoPopup, ClosePopup);

void UIClassicRaceOnboardingPopup::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("timeLabel", timeLabel);
    fields("descriptionLabel", descriptionLabel);
    fields("stageLabel", stageLabel);
    fields("grantUnlimitedLives", grantUnlimitedLives);
    fields("grantUnlimitedLivesDurationText", grantUnlimitedLivesDurationText);
}

Task<> UIClassicRaceOnboardingPopup::Open(std::optional<ScreenParameters> parameters) {
    // Forgets the continuation of an earlier opening, so that opening without parameters can't run
    // an old one. The pointer form of any_cast gives null for a value of another type, which is
    // then ignored instead of throwing.
    continuationCallback = {};
    if (parameters)
        if (const auto found = parameters->find(ContinuationCallbackKey); found != parameters->end())
            if (const Action* action = std::any_cast<Action>(&found->second)) continuationCallback = *action;
    return UIScreenBase::Open(std::move(parameters));
}

void UIClassicRaceOnboardingPopup::OnEnable() {
    RegisterTimer(*this, [this](DateTime now) { UpdateTimerLabel(now); });
}

Task<> UIClassicRaceOnboardingPopup::ActionBeforeOpen() {
    co_await UIScreenBase::ActionBeforeOpen();
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    if (!manager) co_return;
    // Reported before the settings are worked out, so the popup counts as shown even when that
    // calculation fails.
    manager->OnOnboardingPopupShown();
    ClassicRaceManager::JoinSettings join;
    if (!manager->TryCalculateJoinSettings(join)) {
        Log::Error("{}Opening Onboarding popup, but could not calculate join settings. Something is broken.",
                   ClassicRaceManager::LogTag);
        co_return;
    }
    descriptionLabel->SetText(LocalizedStringsDatabase::ClassicRaceDesc.Format(join.LevelsToBeat));
    // The first entry of an event starts at the configured stage, and later ones take the next
    // stage. Stages count from 0: a first entry with a configured start of 2 is labelled as number
    // 3, or as the final stage if 2 is the last.
    const int stage = join.EntryInEventIndex < 1 ? manager->DifficultyVariationStart() : manager->GetNextStageIndex();
    stageLabel->SetText(manager->IsLastStage(stage) ? LocalizedStringsDatabase::FinalStage.Get()
                                                    : LocalizedStringsDatabase::StageNumber.Format(stage + 1));
    grantUnlimitedLives->SetActive(manager->ShouldGrantUnlimitedLivesOnJoin());
    grantUnlimitedLivesDurationText->SetText(LocalizedStringsDatabase::DateMinutes.Format(
        ClassicRaceManager::GrantedUnlimitedLivesForFirstStageDurationInMinutes()));
}

void UIClassicRaceOnboardingPopup::UpdateTimerLabel(DateTime now) {
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    const DateTime end = manager ? manager->GetEventEndTime(now) : DateTime();
    // A default DateTime stands for no window, as does a missing manager. The invitation has then
    // run out and closes itself, from the timer's tick.
    if (end == DateTime()) return Close();
    timeLabel->SetText(MetaEventUtils::FormatTimeLeft(end, now));
}

void UIClassicRaceOnboardingPopup::OnJoinButtonClicked() {
    // A second press while the popup closes would otherwise try to join once more.
    if (IsClosing()) return;
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    std::string failReason = "no race manager";
    if (manager && manager->Join(failReason)) {
        manager->TrackInvitation(Invitation::Home, true);
        // Subscribed only after a successful join, and before Close() below raises the event. The
        // listener ends its own span first, so it answers one close only, and takes the
        // continuation out of the popup so that it has a single owner.
        onClose.Subscribe(_closeAwaited.Continue(), [this] {
            _closeAwaited.End();
            OnCloseDisplayProgressionScreen(std::exchange(continuationCallback, {}));
        });
    } else {
        Log::Error("{} - OnJoinButtonClicked - Could not join event, will close without joining. Reason: {}",
                   ClassicRaceManager::LogTag, failReason);
    }
    Close();
}

void UIClassicRaceOnboardingPopup::OnCloseButtonClicked() {
    if (const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager())
        manager->TrackInvitation(Invitation::Home, false);
    // Subscribed before the base handler runs, so that a Close() made from there already finds the
    // listener.
    onClose.Subscribe(_closeAwaited.Continue(), this,
                      &UIClassicRaceOnboardingPopup::OnCloseInvokeContinuationCallbackAndForgetIt);
    UIScreenBase::OnCloseButtonClicked();
}

void UIClassicRaceOnboardingPopup::OnCloseInvokeContinuationCallbackAndForgetIt() {
    _closeAwaited.End();
    InvokeContinuationCallbackAndForgetIt();
}

void UIClassicRaceOnboardingPopup::Close() {
    UIScreenBase::Close();
    // Raised after the base has begun to close. When the timer closes the popup no button has
    // subscribed, and the event reaches no one.
    onClose.Raise();
}

Task<> UIClassicRaceOnboardingPopup::OnCloseDisplayProgressionScreen(Action continuation) {
    // Free, since the popup closes underneath it: the progression screen now owns the continuation.
    try {
        // Brings the shown progression up to date with the race just joined before its screen is
        // opened.
        if (const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager())
            manager->UpdateAndDisplayProgression();
        if (continuation) {
            ScreenParameters parameters;
            parameters[ContinuationCallbackKey] = continuation;
            co_await UIProxy::OpenScreenByIdAsync(UIScreenId::SubmarineRaceProgression, parameters);
        } else {
            co_await UIProxy::OpenScreenByIdAsync(UIScreenId::SubmarineRaceProgression);
        }
    } catch (const TaskCancelled&) {
        // The listener that starts this task doesn't await it, so other errors are logged here or
        // they would go unnoticed. A cancellation is no error and is passed on.
        throw;
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void UIClassicRaceOnboardingPopup::InvokeContinuationCallbackAndForgetIt() {
    // The member is emptied before the call, so the continuation runs once at most, even if it
    // leads back here.
    if (Action continuation = std::exchange(continuationCallback, {})) continuation();
}

void UIClassicRaceInfoPopup::Describe(Fields& fields) {
    fields("timeLabel", timeLabel);
    fields("descriptionLabel", descriptionLabel);
}

void UIClassicRaceInfoPopup::OnEnable() {
    RegisterTimer(*this, [this](DateTime now) { UpdateTimerLabel(now); });
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    // Without a manager the text is still formatted, with a target of 0.
    descriptionLabel->SetText(
        LocalizedStringsDatabase::ClassicRaceDesc.Format(manager ? manager->CurrentEntryLevelsToBeat() : 0));
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Events_OpenCloseMenu);
}

void UIClassicRaceInfoPopup::UpdateTimerLabel(DateTime now) {
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    timeLabel->SetText(manager ? MetaEventUtils::FormatTimeLeft(manager->CurrentEntryEndTimeUtc(), now) : std::string());
}

void UIClassicRaceInfoPopup::ClosePopup() {
    // This component is only a panel, so it closes the screen found among its parents; if there is
    // none, only the sound plays.
    if (const Ref<UIScreenBase> screen = GetInParents<UIScreenBase>()) screen->Close();
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Events_OpenCloseMenu);
}

} // namespace pitfold
