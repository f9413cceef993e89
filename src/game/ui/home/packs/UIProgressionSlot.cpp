/*
 * Shows one pack in one of several states, chosen by Populate from the save and the progression
 * service: playable or completed, unlocked but not begun, waiting for release, waiting on the
 * active pack, or waiting for a player level. Populate first resets the card and then runs the
 * setups of the chosen state, so a state needs to switch on just its own parts. For a pack that
 * isn't released a repeating call redraws the countdown, and when release comes it runs the
 * callback, through which the page refreshes its cards, this one included.
 */
#include "game/ui/home/packs/UIProgressionSlot.h"

#include "core/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/progression/ProgressionService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"
#include "game/util/StringExtensions.h"
#include "game/util/TimeSpanUtils.h"

namespace pitfold {
namespace {

constexpr const char* CountdownCall = "RefreshTimer";
constexpr Color LockedTint = Color::Hex(0x8585a6);

} // namespace

REGISTER_TYPE(UIProgressionSlot);

void UIProgressionSlot::Describe(Fields& fields) {
    fields("_lock", _lock);
    fields("_icon", _icon);
    fields("_packName", _packName);
    fields("_status", _status);
    fields("_comingSoonText", _comingSoonText);
    fields("_progressBar", _progressBar);
    fields("_barprogtext", _barprogtext);
    fields("_glowContainer", _glowContainer);
    fields("_completedMark", _completedMark);
}

// An id without a string is split at the underscores: "ice_cave" becomes "Ice Cave". Empty pieces
// are dropped, so a doubled underscore adds no extra space.
std::string UIProgressionSlot::PackName(const std::string& packId) {
    if (Strings::Has(packId)) return Strings::Get(packId);
    std::vector<std::string> words = Text::Split(packId, '_', Text::SplitOptions::RemoveEmpty);
    for (std::string& word : words)
        word = StringExtensions::ToPascalCase(word);
    return Text::Join(" ", words);
}

void UIProgressionSlot::Populate(Owner owner, std::shared_ptr<LevelPackData> pack, Action timerCompletedCallback) {
    _pack = Require(pack, "a pack");
    // Refresh passes this stored callback in again with Forever; the owner from the first call
    // still counts, as the earlier wrapper is inside.
    _timerCompletedCallback = Owned(owner, std::move(timerCompletedCallback));
    GetNode()->SetName("Slot_" + pack->PackId);
    _packName->SetText(PackName(pack->PackId));
    _icon->SetSprite(pack->Icon);
    DisableAllComponentsForSetup();

    const ProgressionService& service = *ProgressionService::Instance();
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    const auto lastPlayed = service.GetLastPlayedCorePack();
    const auto next = lastPlayed ? service.GetNextInOrderCorePack(lastPlayed->PackId) : nullptr;
    const bool isNextInLine = next && next->PackId == pack->PackId;
    const bool isUnlocked = service.IsPackUnlocked(pack);

    // Unlocked alone isn't enough: a pack without saved progression falls through to the locked
    // look, with a hint on what to play first.
    if (isUnlocked && player.GetProgressionForPack(pack->PackId)) {
        SetupAsUnlocked();
        if (lastPlayed && lastPlayed->PackId == pack->PackId) SetupAsCurrentPack();
        return;
    }

    SetupAsLocked();
    if (isUnlocked) {
        const auto previous = service.GetPrecedingCorePack(pack->PackId);
        // The test for no previous pack also keeps the other branch from reading a null one.
        isNextInLine || !previous ? SetupAsPlayOneMoreLevel() : SetUpAsPlayPreviousPack(previous->PackId);
    } else if (!service.IsPackReleased(pack)) {
        SetupAsLockedWithTimer();
    } else if (const auto active = isNextInLine ? service.GetActivePack() : nullptr) {
        const int done = Require(player.CurrentPackProgression(), "the active pack's progress")->CurrentLevel;
        // The levels left in the active pack are added to the player's level: 20 levels, 12 done
        // and level 24 give 32, which the status shows as 33.
        SetupAsLockedWithProgressBar(done, active->LevelCount(), active->LevelCount() - done + player.Level());
    } else {
        SetupAsLockedWithLevel(pack->UnlockLevel);
    }
}

void UIProgressionSlot::DisableAllComponentsForSetup() {
    _isCurrentPack = false;
    _isTimeGated = false;
    // A countdown left from an earlier setup would otherwise go on for a card that no longer
    // waits.
    CancelInvoke(CountdownCall);
    _packName->SetActive(true);
    for (const Ref<Node>& node :
         {_lock, _status->GetNode(), _comingSoonText, _progressBar->GetNode(), _glowContainer, _completedMark})
        node->SetActive(false);
}

void UIProgressionSlot::ShowStatus(std::string text) {
    _status->SetText(std::move(text));
    _status->SetActive(true);
}

void UIProgressionSlot::SetupAsUnlocked() {
    const bool isCompleted =
        PfdSaveGame::Get<PlayerState>().GetProgressionForPack(_pack->PackId)->CompletedAtLeastOnce();
    _icon->Tint = Color::White();
    _completedMark->SetActive(isCompleted);
    ShowStatus(isCompleted ? LocalizedStringsDatabase::EventCompleted.Get() : Strings::Get("pack_playing"));
}

void UIProgressionSlot::SetupAsCurrentPack() {
    _isCurrentPack = true;
    _glowContainer->SetActive(true);
}

void UIProgressionSlot::SetupAsLocked() {
    _lock->SetActive(true);
    _icon->Tint = LockedTint;
}

void UIProgressionSlot::SetUpAsPlayPreviousPack(const std::string& previousPackId) {
    ShowStatus(Strings::Format("pack_play_previous", PackName(previousPackId)));
}

void UIProgressionSlot::SetupAsPlayOneMoreLevel() {
    ShowStatus(Strings::Get("pack_one_more_level"));
}

void UIProgressionSlot::SetupAsLockedWithProgressBar(int currentLevelInPack, int levelsInCurrentPack,
                                                     int levelRequiredToUnlockPack) {
    ShowStatus(Strings::Format("pack_reach_level", levelRequiredToUnlockPack + 1));
    _barprogtext->SetText(fmt::format("{}/{}", currentLevelInPack, levelsInCurrentPack));
    // The divisor is at least 1, so 0 of 0 levels gives an empty bar and not a division by zero.
    _progressBar->SetValue(float(currentLevelInPack) / float(std::max(levelsInCurrentPack, 1)));
    _progressBar->SetActive(true);
}

void UIProgressionSlot::SetupAsLockedWithLevel(int levelRequiredToUnlockPack) {
    ShowStatus(LocalizedStringsDatabase::LevelWithNumber.Format(levelRequiredToUnlockPack + 1));
}

void UIProgressionSlot::SetupAsLockedWithTimer() {
    _packName->SetActive(false);
    _comingSoonText->SetActive(true);
    _isTimeGated = true;
    InvokeRepeating(CountdownCall, 1, 1, [this] { RefreshTimer(); });
    RefreshTimer();
}

void UIProgressionSlot::RefreshTimer() {
    if (!ProgressionService::Instance()->IsPackReleased(_pack))
        return ShowStatus(TimeSpanUtils::ToReadableTimerString(_pack->ReleaseDate() - ITime::Default->UtcNow()));

    // Cancelled before the callback, which may populate this card again, and because an ended
    // owner's callback would leave the repeat running.
    CancelInvoke(CountdownCall);
    // A copy, since refreshing the card replaces the member.
    if (const Action onReleased = _timerCompletedCallback) onReleased();
}

} // namespace pitfold
