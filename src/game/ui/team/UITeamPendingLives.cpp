/*
 * Runs the popup in which the player takes gifted lives one by one. Each opening rebuilds the rows
 * from the `PendingTeamHelp` ids in the save, one `UITeamPendingLivesEntry` per id. A tap on a row
 * goes to `_AcceptLife`, which hands the id to the team module and then calls back through `ui`,
 * so that the popup drops the row from `_entries`, lowers the count and plays a pooled heart. The
 * row's node outlives its place in `_entries` by the time it takes to shrink. The join button
 * closes the popups in the way before it moves to the team page.
 */
#include "game/ui/team/UITeamPendingLives.h"

#include "core/async/Wait.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabChatModule.h"
#include "game/backend/hosted/PlayfabLoadingModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/level/UINoMoreLives.h"
#include "game/ui/level/UIRefillLives.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/team/UITeam.h"
#include "game/ui/widgets/UIError.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

constexpr float ShrinkSeconds = 0.3f;
constexpr double PollSeconds = 0.1;
/// Hearts kept for reuse; more than a bank ever shows at once.
constexpr size_t MaxPooledHearts = 10000;

} // namespace

REGISTER_TYPE(UITeamPendingLives);
REGISTER_TYPE(UITeamPendingLivesEntry);
REGISTER_HANDLER(UITeamPendingLives, ONCLICK_JOINTEAM);
REGISTER_HANDLER(UITeamPendingLivesEntry, _AcceptLife);

// `OnTake` and `OnRelease` keep `_playingHearts` equal to the set of hearts that are out of the
// pool, so hearts must be taken and given back through the pool alone.
UITeamPendingLives::UITeamPendingLives()
    : _particlePool({
                        .Create =
                            [this] {
                                // On the popup itself, over the list, so that the scroll's edge does not cut it and the
                                // entry's shrinking does not take it along.
                                const Ref<UiParticles> heart = _heartParticle.Instantiate(GetNode());
                                // A heart that plays to its end returns itself; one cut short by
                                // the popup's closing is returned by `OnClosed`.
                                heart->Finished.Subscribe(this, [this, heart] { _particlePool.Release(heart); });
                                return heart;
                            },
                        .OnTake =
                            [this](const Ref<UiParticles>& heart) {
                                heart->SetActive(true);
                                _playingHearts.push_back(heart);
                            },
                        .OnRelease =
                            [this](const Ref<UiParticles>& heart) {
                                heart->SetActive(false);
                                std::erase(_playingHearts, heart);
                            },
                        .OnDiscard = [](const Ref<UiParticles>& heart) { heart->GetNode()->Destroy(); },
                    },
                    MaxPooledHearts) {}

void UITeamPendingLives::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("loadingContainer", loadingContainer);
    fields("loadedContainer", loadedContainer);
    fields("_emptyLivesBank", _emptyLivesBank);
    fields("_livesText", _livesText);
    fields("_list", _list);
    fields("_entryTemplate", _entryTemplate);
    fields("_joinTeamContainer", _joinTeamContainer);
    fields("_heartParticle", _heartParticle);
}

void UITeamPendingLives::OnCreate() {
    UIPopup::OnCreate();
    // Whatever the content placed in the list goes, so that it holds only rows made by
    // `RefreshList`.
    _list->DestroyChildren();
    // The callback captures `this` and is registered under `this` as its key, which `OnDestroy`
    // uses to take it back before the popup is gone.
    if (PlayfabManager::HasInstance())
        PlayfabManager::Instance()->LoadingModule->RegisterLoadingCallback(this, [this] { RefreshNotification(); });
}

void UITeamPendingLives::OnDestroy() {
    if (PlayfabManager::HasInstance()) PlayfabManager::Instance()->LoadingModule->UnregisterLoadingCallback(this);
    UIPopup::OnDestroy();
}

void UITeamPendingLives::OnOpened() {
    UIPopup::OnOpened();
    RefreshList();
}

void UITeamPendingLives::OnClosed() {
    // Loops over a copy, because `Release` runs `OnRelease`, which erases from `_playingHearts`
    // and would invalidate the iteration.
    for (const Ref<UiParticles>& heart : std::vector(_playingHearts))
        _particlePool.Release(heart);
    UIPopup::OnClosed();
}

void UITeamPendingLives::SetLoading(bool loading) {
    loadingContainer->SetActive(loading);
    loadedContainer->SetActive(!loading);
}

// Rebuilds everything from the save instead of comparing, so it can be called again at any time
// the popup and the UI manager exist.
void UITeamPendingLives::RefreshList() {
    // A row whose life was just taken is no longer in `_entries`. It is left to finish shrinking
    // and destroys its own node.
    for (const Ref<UITeamPendingLivesEntry>& entry : _entries)
        if (entry) entry->GetNode()->Destroy();
    _entries.clear();
    const PlayFabTeamState& team = PfdSaveGame::Get<PlayFabTeamState>();
    _emptyLivesBank->SetActive(team.PendingTeamHelp.empty());
    // An empty list would leave a tall blank under the message; the popup shrinks to what it says instead.
    if (const Ref<Node> scroll = _list->Parent()) scroll->SetActive(!team.PendingTeamHelp.empty());
    for (const std::string& id : team.PendingTeamHelp) {
        const Ref<UITeamPendingLivesEntry> entry = _entryTemplate.Instantiate(_list);
        entry->GetNode()->SetActive(true);
        // The row reaches the popup through `ui`, both to report a taken life and to show the
        // message that lives are full.
        entry->ui = Ref<UITeamPendingLives>(this);
        entry->Set(id);
        _entries.push_back(entry);
    }
    _livesText->SetText(LocalizedStringsDatabase::LivesBankCount.Format(_entries.size()));
    const Ref<PlayfabChatModule> chat = PlayfabChatModule::Instance();
    if (const Ref<UITeam> page = UIManager::Instance()->Teams; page && chat && chat->IsConnected()) {
        page->RefreshRequestLifeButtonState(false, true);
        page->RefreshNotification();
    }
    // The comparison is strict: if teams appear at level 20, a player at level 20 gets no
    // invitation and one at level 21 does, provided that `TeamID` is empty.
    const bool invite = PfdSaveGame::Get<PlayerState>().Level() > ABTestManager::Instance->TeamsLevelAppearance() &&
                        team.TeamID.empty();
    _joinTeamContainer->SetActive(invite);
}

void UITeamPendingLives::RefreshNotification() {
    // The loading callback can come before the team state or the home screen exists; then there is
    // nothing to update and the call does nothing.
    if (const auto team = PfdSaveGame::TryGet<PlayFabTeamState>())
        if (const Ref<UIManager> ui = UIManager::Instance(); ui && ui->Home)
            ui->Home->SetPendingLivesNotification(int(team->PendingTeamHelp.size()));
}

void UITeamPendingLives::RemoveEntry(Ref<UITeamPendingLivesEntry> entry) {
    // The heart is placed and started while the row still stands at its spot. It is a child of the
    // popup's node, so it plays on after the row is destroyed.
    if (const Ref<UiParticles> heart = _particlePool.Take()) {
        if (entry && entry->ParticleSpawnPosition())
            heart->GetNode()->SetPosition(entry->ParticleSpawnPosition()->Position());
        heart->Play();
    }
    std::erase(_entries, entry);
    // Counts the rows, not the ids in the save, so the number drops with the tap: with five rows,
    // taking one shows four.
    _livesText->SetText(LocalizedStringsDatabase::LivesBankCount.Format(_entries.size()));
    if (const Ref<UIManager> ui = UIManager::Instance(); ui && ui->Footer) ui->Footer->SetPendingLivesNotification();
}

void UITeamPendingLives::ShowLifeFullMessage() {
    UIManager::Instance()->Error->Show(LocalizedStringsDatabase::LifeFull.Get());
}

void UITeamPendingLives::ONCLICK_JOINTEAM() {
    MoveToTeamAfterClosingPopupsAsync();
}

// Static, and works on its own references instead of `this`, since the popup whose button started
// it is among those it closes.
Task<> UITeamPendingLives::MoveToTeamAfterClosingPopupsAsync() {
    const Ref<UIManager> ui = UIManager::Instance();
    const std::vector<Ref<UIOpenCloseComponent>> popups = {ui->TeamPendingLives, ui->NoMoreLivesPopup,
                                                           ui->RefillLivesPopup, ui->StartGame};
    for (const Ref<UIOpenCloseComponent>& popup : popups)
        if (popup && popup->State() != UIOpenCloseComponent::States::Closed) popup->Close();
    // `Close` may only begin the closing, so the states are polled every 0.1 seconds until each
    // popup reports `Closed`. A null popup counts as closed, and if none is open the move happens
    // without a wait.
    while (std::ranges::any_of(popups, [](const Ref<UIOpenCloseComponent>& popup) {
        return popup && popup->State() != UIOpenCloseComponent::States::Closed;
    }))
        co_await WaitSeconds(PollSeconds);
    if (ui->Footer) ui->Footer->MoveToTeam();
}

void UITeamPendingLivesEntry::Describe(Fields& fields) {
    fields("_nameText", _nameText);
    fields("_particleSpawnPosition", _particleSpawnPosition);
    fields("_container", _container);
}

// Keeps the id for `AcceptLife`, while the row shows the display name that the cache module has
// for it.
void UITeamPendingLivesEntry::Set(const std::string& id) {
    _id = id;
    _nameText->SetText(PlayfabManager::Instance()->CacheModule->GetDisplayName(id));
}

void UITeamPendingLivesEntry::_AcceptLife() {
    // An entry gives its life once, also while it shrinks away.
    if (_accepted) return;
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_LivesBank_Add);
    // Runs before `_accepted` is set, so a refused row keeps its life and can be tapped again
    // later. With a maximum of 5, a player with 5 lives is refused and one with 4 is served;
    // infinite lives refuse as well.
    if (PfdSaveGame::Get<PlayerState>().Lives() >= IApp::Settings().MaxLives() ||
        PlayerBonusesHelper::HasInfiniteLives()) {
        if (ui) ui->ShowLifeFullMessage();
        return;
    }
    // Set before the life is handed over, because the row stays tappable for the 0.3 seconds of
    // shrinking and a second tap would send the same id again.
    _accepted = true;
    PlayfabManager::Instance()->TeamModule->AcceptLife(_id, true);
    if (ui) ui->RemoveEntry(Ref<UITeamPendingLivesEntry>(this));
    // The node is destroyed only when the tween completes; `InBack` swells it slightly before it
    // shrinks.
    Tween::Scale(_container, 0.0f, ShrinkSeconds).Ease(Ease::InBack).Target(this).OnComplete([this] {
        GetNode()->Destroy();
    });
}

} // namespace pitfold
