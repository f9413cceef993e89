/*
 * Drives the race banner shown before a level, with its two reminder panels and the list of racers
 * beside the finish line. Refresh reads the race manager and picks one BannerStatus, and Display
 * stores it and switches the panels to match. The panels keep their own time labels up to date
 * through a backend timer that is bound to their being enabled. A tap on join goes through the
 * manager, leaving an old entry first if there is one, and ends in another Refresh. Nothing about
 * the race is cached here except the status, so each refresh asks the manager again.
 */
#include "game/meta/races/classicrace/UISubmarineRaceBanner.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/gameflow/GameManager.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/meta/races/classicrace/UIClassicRaceTrack.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenId.h"
#include "game/util/schedule/MetaEventUtils.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

using Invitation = EventInvitationAnalyticsData::AnalyticsInvitationType;

Ref<ClassicRaceManager> Manager() {
    return ClassicRaceServices::Manager();
}

// An end equal to now already reads "Finished", since only a strictly later end is formatted as
// time left.
void ShowTimeLeft(TextLabel& label, DateTime end, DateTime now) {
    label.SetText(end > now ? MetaEventUtils::FormatTimeLeft(end, now) : std::string("Finished"));
}

// Calls the tick once straight away, so that the label is right before the first timer callback
// arrives. That call must come before the move, which hands the function over to the backend. With
// no backend nothing runs and the label keeps the text it had.
void TickWhileEnabled(Component& component, std::function<void(DateTime)> tick) {
    IPlayfabManager* backend = ClassicRaceServices::Backend();
    if (!backend) return;
    tick(ClassicRaceServices::ServerTime());
    backend->RegisterTimerCallback(component.WhileEnabled(), std::move(tick));
}

} // namespace

REGISTER_TYPE(UISubmarineRaceBanner);
REGISTER_TYPE(UIClassicRaceInRaceReminder);
REGISTER_TYPE(UIClassicRaceJoinRaceReminder);
REGISTER_TYPE(UIClassicRaceStartGameList);
REGISTER_HANDLER(UISubmarineRaceBanner, OnJoinRaceButtonClicked);

void UISubmarineRaceBanner::Describe(Fields& fields) {
    fields("joinRaceReminder", joinRaceReminder);
    fields("inRaceReminder", inRaceReminder);
}

// Asking has side effects despite the const: the refresh may switch the reminder panels and move
// the start screen's offset. It has to run first, because the answer is read from the status it
// sets. When offline, the method returns before that and leaves the status as it was.
bool UISubmarineRaceBanner::CanShow() const {
    if (!ClassicRaceServices::IsOnline()) return false;
    const_cast<UISubmarineRaceBanner*>(this)->Refresh();
    return _status != BannerStatus::None;
}

// The node gets its new parent before Fill, so that the stretching applies to the container it
// will be shown in. With a null container the banner is activated where it already is.
Task<bool> UISubmarineRaceBanner::ShowAsync(Ref<RectTransform> container) {
    if (container) {
        GetNode()->SetParent(container->GetNode(), Keep::LocalPose);
        Get<RectTransform>()->Fill();
    }
    SetActive(true);
    co_return true;
}

Task<> UISubmarineRaceBanner::HideAsync() {
    SetActive(false);
    return {};
}

// Sets the state for the present connection first, then follows later changes through a listener
// bound to this enabling. Without a connectivity component the banner shows nothing and no
// listener is added.
void UISubmarineRaceBanner::OnEnable() {
    const Ref<ConnectivityManager> connectivity = ClassicRaceServices::ConnectivityComponent();
    if (!connectivity) return DisplayNone();
    connectivity->IsConnected() ? Refresh() : DisplayNone();
    connectivity->AddConnectivityListener(
        WhileEnabled(), [this](bool connected, const std::string&) { connected ? Refresh() : DisplayNone(); });
}

// An invitation still on display when the banner goes away is tracked as not taken. This relies on
// _status being current: once a refresh has moved it off Join, nothing is tracked here.
void UISubmarineRaceBanner::OnDisable() {
    if (_status == BannerStatus::Join)
        if (const Ref<ClassicRaceManager> manager = Manager()) manager->TrackInvitation(Invitation::EolBanner, false);
}

// The order of the checks matters. A breaktime level hides the banner whatever the race says, and
// a running race or an unclaimed reward wins over any invitation. A player whose entry is
// finished, with no reward available, fails the second check and goes on to the join checks.
void UISubmarineRaceBanner::Refresh() {
    const Ref<ClassicRaceManager> manager = Manager();
    const Ref<GameManager> game = ClassicRaceServices::GameComponent();
    if (!manager || (game && game->IsBreaktimeLevel)) return DisplayNone();
    if (manager->IsParticipating() && (!manager->CurrentEntryIsFinished() || manager->CurrentEntryIsRewardAvailable()))
        return DisplayInRaceReminder();
    // A race that is over with nothing to claim is no reason to wait: the join leaves it first.
    if (manager->CanPlayerJoin() || manager->CanPlayerJoinOnceFinishedEntryIsLeft()) return DisplayJoinReminder();
    DisplayNone();
}

// Both panels are set from the one status, so at most one of them is active. The start screen is
// told last, when the status and panels have already changed, and on every call, even if the
// status is the same as before.
void UISubmarineRaceBanner::Display(BannerStatus status) {
    _status = status;
    joinRaceReminder->SetActive(status == BannerStatus::Join);
    inRaceReminder->SetActive(status == BannerStatus::InRace);
    if (const Ref<UIManager> ui = ClassicRaceServices::Screens(); ui && ui->StartGame)
        ui->StartGame->RefreshOffsetForBanner();
}

void UISubmarineRaceBanner::DisplayNone() {
    Display(BannerStatus::None);
}

void UISubmarineRaceBanner::DisplayInRaceReminder() {
    Display(BannerStatus::InRace);
}

void UISubmarineRaceBanner::DisplayJoinReminder() {
    Display(BannerStatus::Join);
}

// A player who still holds an entry must leave it before joining. The join then waits for the
// first callback of Leave, while the second only refreshes the banner and joins nothing.
void UISubmarineRaceBanner::OnJoinRaceButtonClicked() {
    const Ref<ClassicRaceManager> manager = Manager();
    if (!manager) return;
    if (!manager->IsParticipating()) return JoinFromBanner();
    manager->Leave([this] { JoinFromBanner(); }, [this] { Refresh(); });
}

// Tracks the invitation as taken and opens the progression screen only if the manager accepts the
// join. Otherwise the reason that Join filled in goes to the log.
void UISubmarineRaceBanner::JoinFromBanner() {
    const Ref<ClassicRaceManager> manager = Manager();
    std::string failReason;
    if (manager->Join(failReason)) {
        manager->TrackInvitation(Invitation::EolBanner, true);
        UIProxy::OpenScreenByIdAsync(UIScreenId::SubmarineRaceProgression);
    } else {
        Log::Error("{} - OnJoinRaceButtonClicked - Could not join event, reason: {}", ClassicRaceManager::LogTag,
                   failReason);
    }
    // Runs after a refusal as well as a success, so the banner shows what the manager now allows.
    Refresh();
}

void UIClassicRaceInRaceReminder::Describe(Fields& fields) {
    fields("timeLeftLabel", timeLeftLabel);
    fields("analyticsId", analyticsId);
}

// The menu opening is paired with the closing in OnDisable, so both must use the same analyticsId.
void UIClassicRaceInRaceReminder::OnEnable() {
    Analytics::MenuOpened(analyticsId);
    TickWhileEnabled(*this, [this](DateTime now) { UpdateTimerLabel(now); });
}

void UIClassicRaceInRaceReminder::OnDisable() {
    Analytics::MenuClosed(analyticsId);
}

// Counts down to the end of the player's own entry, whereas the join reminder counts down to the
// end of the event.
void UIClassicRaceInRaceReminder::UpdateTimerLabel(DateTime now) {
    const Ref<ClassicRaceManager> manager = Manager();
    ShowTimeLeft(*timeLeftLabel, manager ? manager->CurrentEntryEndTimeUtc() : DateTime(), now);
}

void UIClassicRaceJoinRaceReminder::Describe(Fields& fields) {
    fields("timeLeftLabel", timeLeftLabel);
    fields("grantUnlimitedLives", grantUnlimitedLives);
    fields("grantUnlimitedLivesDurationText", grantUnlimitedLivesDurationText);
    fields("analyticsId", analyticsId);
}

// The timer starts before the manager is checked, so the label ticks even without one. The
// unlimited lives panel is set once per enabling and does not follow later changes.
void UIClassicRaceJoinRaceReminder::OnEnable() {
    Analytics::MenuOpened(analyticsId);
    TickWhileEnabled(*this, [this](DateTime now) { UpdateTimerLabel(now); });
    const Ref<ClassicRaceManager> manager = Manager();
    if (!manager) return;
    grantUnlimitedLives->SetActive(manager->ShouldGrantUnlimitedLivesOnJoin());
    grantUnlimitedLivesDurationText->SetText(LocalizedStringsDatabase::DateMinutes.Format(
        ClassicRaceManager::GrantedUnlimitedLivesForFirstStageDurationInMinutes()));
}

void UIClassicRaceJoinRaceReminder::OnDisable() {
    Analytics::MenuClosed(analyticsId);
}

void UIClassicRaceJoinRaceReminder::UpdateTimerLabel(DateTime now) {
    const Ref<ClassicRaceManager> manager = Manager();
    ShowTimeLeft(*timeLeftLabel, manager ? manager->GetEventEndTime(now) : DateTime(), now);
}

void UIClassicRaceStartGameList::Describe(Fields& fields) {
    fields("container", container);
    fields("participantTemplate", participantTemplate);
    fields("finishLineTemplate", finishLineTemplate);
    fields("displayParticipantsInOrder", displayParticipantsInOrder);
}

// Cards are added in call order, so the caller decides the order of the list. The position counts
// from 0.
void UIClassicRaceStartGameList::AddCard(const MetaEventParticipant& participant, int target, int position) {
    const Ref<UIClassicRacePlayerInfo> card = participantTemplate.Instantiate(Placement(container));
    card->Display(participant, target);
    card->SetPosition(position);
}

// Old children are cleared before the manager is looked up, so without a manager the list ends up
// empty. The loop walks a local copy of the child list, which destroying the nodes does not
// disturb.
void UIClassicRaceStartGameList::Refresh() {
    const std::vector<Ref<Node>> children = container->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->Destroy();
    const Ref<ClassicRaceManager> manager = Manager();
    if (!manager) return;
    const int target = manager->CurrentEntryLevelsToBeat();
    if (!displayParticipantsInOrder) {
        // In this mode the cards keep the manager's own order, each place is looked up by id, and
        // no finish line is added.
        for (const MetaEventParticipant& participant : manager->CurrentEntryParticipants())
            AddCard(participant, target, manager->CurrentEntryGetPosition(participant.Id));
        return;
    }
    const std::vector<MetaEventParticipant>& standings = manager->CurrentEntrySortedParticipants();
    bool lineAdded = false;
    // Walks from last place to first and puts the line just before the first card that has reached
    // the target. With a target of 5 and standings of 5, 3 and 1, the list becomes 1, 3, line, 5.
    // This needs the standings to hold the finishers at the front.
    for (int position = int(standings.size()) - 1; position >= 0; --position) {
        if (!lineAdded && standings[size_t(position)].Score >= target) {
            finishLineTemplate.Instantiate(Placement(container));
            lineAdded = true;
        }
        AddCard(standings[size_t(position)], target, position);
    }
    // When nobody has reached the target the line comes after all the cards, and with no standings
    // it stands alone.
    if (!lineAdded) finishLineTemplate.Instantiate(Placement(container));
}

} // namespace pitfold
